/*
 * Turns authored asset paths into files below one data root and keeps what has been read from
 * them. A sprite request looks in the cache by normalized path first; on a miss it resolves the
 * path, reads the picture size from the PNG header, then reads an optional border file beside the
 * picture and checks it against that size. Templates are only stored and handed back here, under
 * keys the caller has already normalized. The caches hold paths relative to the root, so they are
 * valid for the current root only.
 */
#include "engine/scene/scene_assets.hpp"

#include <array>
#include <cstdint>
#include <fstream>

#include "engine/core/file_name.hpp"
#include "engine/core/json_text.hpp"

namespace engine {

namespace {
std::filesystem::path defaultRoot() {
#ifdef PARKOUR_DATA_DIR
    // Fixed when the program is compiled; the fallback below is relative to the working directory
    // of the process.
    return PARKOUR_DATA_DIR;
#else
    return "data";
#endif
}
}  // namespace

SceneAssets::SceneAssets() : root_(defaultRoot()) {}

void SceneAssets::setDataRoot(std::filesystem::path root) {
    root_ = std::move(root);
    // The keys don't include the root, so an entry kept from the old root would answer for a
    // different file under the new one.
    clear();
}

void SceneAssets::clear() {
    templates_.clear();
    sprites_.clear();
    assets_.clear();
    reading_.clear();
}

std::string SceneAssets::normalize(std::string_view authored) {
    return std::filesystem::path(std::string(authored)).lexically_normal().generic_string();
}

Result<std::filesystem::path> SceneAssets::resolve(std::string_view authored) const {
    // An empty path joined to the root would name the root folder itself.
    if (authored.empty()) return Error{"empty asset path"};
    if (Status name = checkFileName(authored); !name) return Error{"asset path " + name.error().message};
    std::filesystem::path p = std::filesystem::path(std::string(authored)).lexically_normal();
    // Joining an absolute path with the / operator would drop the root and yield that path alone,
    // so rooted forms must be refused before the join.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
        return Error{"asset path \"" + std::string(authored) + "\" must be relative to the data root"};
    // Normalizing a relative path cancels inner steps and leaves any remaining ".." at the front,
    // so testing the first part is enough: "a/../b" becomes "b" and passes, "a/../../b" becomes
    // "../b" and is refused.
    if (!p.empty() && *p.begin() == "..")
        return Error{"asset path \"" + std::string(authored) + "\" leaves the data root"};
    return root_ / p;
}

// Does no checking, so it can also name a path that resolve refuses.
std::string SceneAssets::displayName(std::string_view authored) const {
    return printableFileName((root_ / std::filesystem::path(std::string(authored))).lexically_normal().generic_string());
}

Result<SpriteRef> SceneAssets::sprite(std::string_view authored) {
    std::string key = normalize(authored);
    if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
    auto file = resolve(authored);
    if (!file) return file.error();
    const std::string named = printableFileName(authored);
    if (auto what = notAFile(file.value(), "")) {
        if (what->empty()) return Error{"no sprite file \"" + named + "\" under the data root"};
        return Error{"sprite \"" + named + "\" " + *what};
    }
    auto size = readPngSize(file.value());
    if (!size) return Error{"sprite \"" + named + "\": " + size.error().message};
    auto s = std::make_shared<Sprite>();
    s->path = key;
    s->name = std::filesystem::path(key).stem().string();
    // The size must be set before the border is read, because it bounds the border's entries.
    s->width = size.value().width;
    s->height = size.value().height;
    auto border = readSpriteBorder(file.value(), *s, displayName(authored));
    if (!border) return border.error();
    s->border = border.value();
    SpriteRef ref = s;
    // Reached only on success: a failed sprite isn't remembered, and the next request reads the
    // files again.
    sprites_[key] = ref;
    return ref;
}

std::shared_ptr<const TemplateDocument> SceneAssets::cachedTemplate(const std::string& key) const {
    auto it = templates_.find(key);
    return it == templates_.end() ? nullptr : it->second;
}

void SceneAssets::storeTemplate(const std::string& key, std::shared_ptr<const TemplateDocument> doc) {
    templates_[key] = std::move(doc);
}

std::filesystem::path spriteDataFile(const std::filesystem::path& png) {
    std::filesystem::path f = png;
    // Replaces the extension instead of appending: "coin.png" gives "coin.sprite.json".
    return f.replace_extension(".sprite.json");
}

Result<Sprite::Border> readSpriteBorder(const std::filesystem::path& png, const Sprite& sprite,
                                        const std::string& display) {
    const std::filesystem::path file = spriteDataFile(png);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return Sprite::Border{};
    const std::string name = std::filesystem::path(display).replace_extension(".sprite.json").generic_string();
    auto j = readJsonFile(file, name, JsonLimits{64u << 10, 8});
    if (!j) return j.error();
    const auto& v = j.value();
    if (!v.is_object()) return Error{name + ": must be an object like {\"border\": [left, bottom, right, top]}"};
    for (const auto& [key, _] : v.items())
        if (key != "border") return Error{name + ": unknown key \"" + key + "\" (known: border)"};
    Sprite::Border b;
    if (!v.contains("border")) return b;
    const auto& a = v["border"];
    const std::array<int, 2> size{sprite.width, sprite.height};
    if (!a.is_array() || a.size() != 4)
        return Error{name + ": \"border\" must be four whole numbers of pixels [left, bottom, right, top]"};
    std::array<int, 4> n{};
    for (std::size_t i = 0; i < 4; ++i) {
        // Even entries (left, right) are bounded by the width, odd ones (bottom, top) by the
        // height.
        auto w = wholeNumber(a[i], 0, size[i % 2]);
        if (!w)
            return Error{name + ": \"border\" entry " + std::to_string(i) +
                         " must be a whole number of pixels from 0 to " + std::to_string(size[i % 2])};
        n[i] = static_cast<int>(*w);
    }
    // Opposite sides may each fit and still overlap: on a picture 64 wide, left 40 and right 30
    // add up to 70 and are refused.
    if (n[0] + n[2] > sprite.width || n[1] + n[3] > sprite.height)
        return Error{name + ": the border (" + std::to_string(n[0]) + ", " + std::to_string(n[1]) + ", " +
                     std::to_string(n[2]) + ", " + std::to_string(n[3]) + ") is wider or taller than the " +
                     std::to_string(sprite.width) + "x" + std::to_string(sprite.height) + " picture"};
    b.left = n[0];
    b.bottom = n[1];
    b.right = n[2];
    b.top = n[3];
    return b;
}

Result<PngSize> readPngSize(const std::filesystem::path& file) {
    // Signature (8 bytes), then the IHDR chunk: length (4), "IHDR", width and
    // height as big-endian 32-bit numbers.
    static constexpr std::array<unsigned char, 8> kSignature{137, 80, 78, 71, 13, 10, 26, 10};
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{"cannot be opened"};
    std::array<unsigned char, 24> h{};
    in.read(reinterpret_cast<char*>(h.data()), static_cast<std::streamsize>(h.size()));
    if (in.gcount() != static_cast<std::streamsize>(h.size())) return Error{"not a PNG file (too short)"};
    for (std::size_t i = 0; i < kSignature.size(); ++i)
        if (h[i] != kSignature[i]) return Error{"not a PNG file"};
    if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') return Error{"not a PNG file (no IHDR header)"};
    auto be32 = [&](std::size_t at) {
        // Each byte is widened to unsigned first; a plain byte would promote to int, and shifting
        // 128 or more by 24 would run into the sign bit. Bytes 0, 0, 1, 0 give 256.
        return (std::uint32_t(h[at]) << 24) | (std::uint32_t(h[at + 1]) << 16) | (std::uint32_t(h[at + 2]) << 8) |
               std::uint32_t(h[at + 3]);
    };
    std::uint32_t w = be32(16), hgt = be32(20);
    // The upper bound keeps the casts to int below from changing the value.
    if (w == 0 || hgt == 0 || w > 0x7fffffffu || hgt > 0x7fffffffu) return Error{"PNG header has a bad size"};
    return PngSize{static_cast<int>(w), static_cast<int>(hgt)};
}

}  // namespace engine
