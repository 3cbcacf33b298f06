#pragma once
// The GL textures of the sprites the UI shows, loaded once from PNG files
// under the data root. A sprite that cannot load gets a magenta checkerboard
// and one warning naming the file and why, so a broken asset is seen and
// heard but never stops the game.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace render {

struct Texture {
    unsigned id = 0;
    int width = 0, height = 0;
    bool placeholder = false;
};

class TextureCache {
public:
    using Warn = std::function<void(std::string_view)>;
    TextureCache(std::filesystem::path dataRoot, Warn warn);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // `path` as a sprite names it, relative to the data root ("sprites/splash_0.png").
    const Texture& sprite(const std::string& path);
    // A white pixel: images without a sprite are their colour.
    const Texture& white() const { return white_; }

private:
    Texture load(const std::string& path);
    Texture placeholder();

    std::filesystem::path root_;
    Warn warn_;
    Texture white_;
    std::unordered_map<std::string, Texture> loaded_;
};

// Makes a texture from RGBA rows, top row first.
Texture makeTexture(const unsigned char* rgba, int width, int height);

}  // namespace render
