#pragma once
// A PNG a test drew, read back for checks by content: counts of pixels that
// look a certain way in a region, never pixel-exact comparisons.

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace render_test {

struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    explicit Png(const std::filesystem::path& file) {
        int n = 0;
        unsigned char* d = stbi_load(file.string().c_str(), &w, &h, &n, 4);
        if (d) px.assign(d, d + static_cast<std::size_t>(w) * h * 4);
        stbi_image_free(d);
    }
    // x from the left, y from the top.
    const unsigned char* at(int x, int y) const { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; }
    // Pixels in [x0,x1)×[y0,y1) that `want` accepts (clipped to the picture; none when it did not load).
    template <class Want>
    int count(int x0, int y0, int x1, int y1, Want want) const {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w), y1 = std::min(y1, h);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += want(at(x, y)) ? 1 : 0;
        return n;
    }
};

// A half-size copy of a shot (each pixel the mean of four), for the docs'
// page of screenshots, where full-size pictures would weigh down the repository.
inline bool writeHalfSize(const Png& shot, const std::filesystem::path& file) {
    const int w = shot.w / 2, h = shot.h / 2;
    if (w < 1 || h < 1) return false;
    std::vector<unsigned char> out(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                out[(static_cast<std::size_t>(y) * w + x) * 3 + c] = static_cast<unsigned char>(
                    (shot.at(2 * x, 2 * y)[c] + shot.at(2 * x + 1, 2 * y)[c] + shot.at(2 * x, 2 * y + 1)[c] +
                     shot.at(2 * x + 1, 2 * y + 1)[c] + 2) / 4);
    return stbi_write_png(file.string().c_str(), w, h, 3, out.data(), w * 3) != 0;
}

inline bool nearWhite(const unsigned char* p) { return p[0] > 225 && p[1] > 225 && p[2] > 225; }

// Within `tolerance` of an RGB colour given in 0..1.
inline auto near(float r, float g, float b, int tolerance = 6) {
    return [=](const unsigned char* p) {
        return std::abs(p[0] - r * 255) <= tolerance && std::abs(p[1] - g * 255) <= tolerance &&
               std::abs(p[2] - b * 255) <= tolerance;
    };
}

}  // namespace render_test
