#pragma once
// RGBA pixels, 8 bits a channel, rows top to bottom (as PNG files store them).
#include <cstdint>
#include <vector>

namespace render {
struct PixelImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
};
}  // namespace render
