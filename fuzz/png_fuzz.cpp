// libFuzzer target: PNG files as the game reads them. The scene layer reads a
// sprite's size from its header; the renderer asks stb_image for the size
// first and decodes only pictures no wider or taller than a texture may be
// (sprites from a file, model textures from memory). Any bytes give a size,
// a picture or a refusal, never a crash, and a decoded picture has the size
// the scene layer read from its header.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <stb_image.h>

#include "engine/scene/scene_assets.hpp"

namespace {
constexpr int kMaxTextureSide = 4096;  // what the renderers allow
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("parkour-png-fuzz-" + std::to_string(::getpid()) + ".png");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto header = engine::readPngSize(file);

    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &n)) return 0;
    if (w > kMaxTextureSide || h > kMaxTextureSide) return 0;
    if (unsigned char* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4)) {
        // (stb also takes Apple's CgBI form, which the scene layer refuses.)
        if (header && (header.value().width != w || header.value().height != h)) std::abort();
        // Touch every pixel: a short buffer shows under AddressSanitizer.
        unsigned sum = 0;
        for (std::size_t i = 0; i < std::size_t(w) * std::size_t(h) * 4; ++i) sum += pixels[i];
        (void)sum;
        stbi_image_free(pixels);
    }
    return 0;
}
