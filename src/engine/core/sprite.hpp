#pragma once
// A picture asset, by file. Headless runs need only its identity and size;
// the window's renderer loads the pixels from `path`.
#include <memory>
#include <string>

namespace engine {
struct Sprite {
    std::string path;  // relative to the data root, as authored ("sprites/splash_0.png")
    std::string name;  // file name without extension
    int width = 0, height = 0;
};
using SpriteRef = std::shared_ptr<const Sprite>;
}  // namespace engine
