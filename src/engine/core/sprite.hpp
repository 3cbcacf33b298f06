#pragma once
// A picture asset, by file. Headless runs need only its identity and size;
// the window's renderer loads the pixels from `path`. A sprite meant to be
// nine-sliced carries its border (the corners and edges that keep their
// size) in a file beside it: "frame.png" reads "frame.sprite.json",
// {"border": [left, bottom, right, top]} in the picture's pixels.
#include <memory>
#include <string>

namespace engine {
struct Sprite {
    std::string path;  // relative to the data root, as authored ("sprites/splash_0.png")
    std::string name;  // file name without extension
    int width = 0, height = 0;
    struct Border {
        int left = 0, bottom = 0, right = 0, top = 0;
        bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    } border;
};
using SpriteRef = std::shared_ptr<const Sprite>;
}  // namespace engine
