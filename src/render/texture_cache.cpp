/*
 * Turns sprite paths into GL textures, loading each path on its first request and keeping the
 * result until the cache is destroyed. A miss in sprite() runs load(), which checks the path, the
 * bytes and the picture's dimensions before it decodes and uploads. A step that fails warns and
 * yields a placeholder, stored under the path like a real texture, so a bad sprite is neither
 * retried nor warned about again. A GL context must be current from construction to destruction.
 */
#include "render/texture_cache.hpp"

#include <stb_image.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/png_chunks.hpp"
#include "render/gl.hpp"

namespace render {

namespace {

// Sprites stay inside the data root: a scene cannot make the game read an
// arbitrary file by naming it.
bool staysInside(const std::filesystem::path& p) {
    // An absolute path must go: root_ / path would drop the root. Any ".." is refused too, even in
    // "ui/../a.png", which would end up inside.
    if (p.empty() || p.is_absolute()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

// `rgba` holds width * height * 4 bytes. The new texture stays bound, which placeholder() relies
// on.
Texture makeTexture(const unsigned char* rgba, int width, int height) {
    Texture t;
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows are uploaded top first, so v = 0 is the top row.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // GL's default minifying filter needs mipmaps; with none uploaded, the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

TextureCache::TextureCache(std::filesystem::path dataRoot, Warn warn)
    : root_(std::move(dataRoot)), warn_(std::move(warn)) {
    const unsigned char px[4] = {255, 255, 255, 255};
    white_ = makeTexture(px, 1, 1);
}

TextureCache::~TextureCache() {
    glDeleteTextures(1, &white_.id);
    // Placeholders are freed here as well: each failed path owns one.
    for (auto& [path, t] : loaded_) glDeleteTextures(1, &t.id);
}

const Texture& TextureCache::sprite(const std::string& path) {
    auto it = loaded_.find(path);
    if (it == loaded_.end()) it = loaded_.emplace(path, load(path)).first;
    return it->second;
}

Texture TextureCache::load(const std::string& path) {
    if (!staysInside(path)) {
        warn_("Sprite \"" + path + "\" is not a path inside the data folder: drawing a placeholder");
        return placeholder();
    }
    const std::filesystem::path file = root_ / path;
    // The bytes are read and a PNG's chunks checked first: stb_image would
    // grow its buffer to whatever length a lying chunk claims.
    constexpr std::size_t kMaxSpriteBytes = 64u << 20;
    auto bytes = engine::readImageFile(file, kMaxSpriteBytes);
    if (!bytes) {
        warn_("Sprite \"" + path + "\" cannot load from " + file.string() + " (" + bytes.error().message +
              "): drawing a placeholder");
        return placeholder();
    }
    const unsigned char* data = bytes.value().data();
    const int size = static_cast<int>(bytes.value().size());
    int w = 0, h = 0, n = 0;
    // A picture bigger than a texture may be is refused before its pixels are decoded.
    GLint maxSize = 4096;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // When the header can't be read, this check is passed over and the decode below reports the
    // reason.
    if (stbi_info_from_memory(data, size, &w, &h, &n) && (w > maxSize || h > maxSize)) {
        warn_("Sprite \"" + path + "\" is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than the " +
              std::to_string(maxSize) + " pixels a texture may have: drawing a placeholder");
        return placeholder();
    }
    // The final 4 forces RGBA whatever channels the file has, as makeTexture expects.
    unsigned char* pixels = stbi_load_from_memory(data, size, &w, &h, &n, 4);
    if (!pixels) {
        warn_("Sprite \"" + path + "\" cannot load from " + file.string() + " (" + stbi_failure_reason() +
              "): drawing a placeholder");
        return placeholder();
    }
    Texture t = makeTexture(pixels, w, h);
    stbi_image_free(pixels);
    return t;
}

Texture TextureCache::placeholder() {
    constexpr int kSize = 8;
    std::array<unsigned char, kSize * kSize * 4> px{};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Halving x and y gives cells two texels wide: (0,0) sums to 0 and is bright, (2,0) to
            // 1 and is dark, (2,2) to 2 and is bright.
            const bool on = ((x / 2) + (y / 2)) % 2 == 0;
            unsigned char* p = &px[(y * kSize + x) * 4];
            p[0] = on ? 255 : 40;
            p[1] = 0;
            p[2] = on ? 255 : 40;
            p[3] = 255;
        }
    Texture t = makeTexture(px.data(), kSize, kSize);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    t.placeholder = true;
    return t;
}

}  // namespace render
