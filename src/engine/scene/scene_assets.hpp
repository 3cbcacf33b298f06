#pragma once
// The files scenes and templates point at, per world: the data root every
// authored path is relative to, and the templates and sprites already read
// (a template is read and checked once per world, then shared by every scene
// and every instantiate call that names it).

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/result.hpp"
#include "engine/core/sprite.hpp"

namespace engine {

struct TemplateDocument;

class SceneAssets {
public:
    SceneAssets();  // the data root defaults to the game's data folder

    const std::filesystem::path& dataRoot() const { return root_; }
    // Also forgets everything read under the old root.
    void setDataRoot(std::filesystem::path root);

    // The file an authored path names, checked to stay below the data root
    // (no absolute paths, no ".." steps out of it) and to hold no NUL (the
    // file calls would stop at it and open another file). Every reader of an
    // authored path comes through here.
    Result<std::filesystem::path> resolve(std::string_view authored) const;
    // How messages name a file: the data root joined with the authored path
    // (a NUL in it shown as \u0000).
    std::string displayName(std::string_view authored) const;

    // A PNG under the data root, with its size read from the file's header.
    Result<SpriteRef> sprite(std::string_view authored);

    // Read templates, by authored path (normalized).
    std::shared_ptr<const TemplateDocument> cachedTemplate(const std::string& key) const;
    void storeTemplate(const std::string& key, std::shared_ptr<const TemplateDocument> doc);
    // Other assets read from files (materials, controllers, sounds, mixers),
    // by kind and normalized path, so every scene and template of a world that
    // names one file shares what it read.
    template <class T>
    std::shared_ptr<T> cachedAsset(std::string_view kind, std::string_view authored) const {
        auto it = assets_.find(std::string(kind) + ":" + normalize(authored));
        if (it == assets_.end()) return nullptr;
        return std::const_pointer_cast<T>(std::static_pointer_cast<const T>(it->second));
    }
    template <class T>
    void storeAsset(std::string_view kind, std::string_view authored, std::shared_ptr<T> asset) {
        assets_[std::string(kind) + ":" + normalize(authored)] = std::move(asset);
    }

    // Templates being read right now, to tell a template that contains itself.
    bool reading(const std::string& key) const { return reading_.count(key) > 0; }
    void beginReading(const std::string& key) { reading_.insert(key); }
    void endReading(const std::string& key) { reading_.erase(key); }
    void clear();

    // "templates/./enemy.json" and "templates/enemy.json" are one template.
    static std::string normalize(std::string_view authored);

private:
    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<const TemplateDocument>> templates_;
    std::map<std::string, SpriteRef> sprites_;
    std::map<std::string, std::shared_ptr<const void>> assets_;
    std::set<std::string> reading_;
};

// Width and height from a PNG file's header.
struct PngSize {
    int width = 0, height = 0;
};
Result<PngSize> readPngSize(const std::filesystem::path& file);

// The nine-slice border of the sprite whose PNG is `png`, from the
// ".sprite.json" beside it; no such file: no border. `display` names the PNG
// in messages. A malformed file, or a border larger than the picture, is an
// error naming the file.
std::filesystem::path spriteDataFile(const std::filesystem::path& png);
Result<Sprite::Border> readSpriteBorder(const std::filesystem::path& png, const Sprite& sprite,
                                        const std::string& display);

}  // namespace engine
