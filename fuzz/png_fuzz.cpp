// libFuzzer target: PNG files as the game reads them. A sprite's size is read
// from its header when a scene names it; a sprite's or a model texture's
// chunks are checked (engine::readImageFile when the renderer loads a sprite,
// the model loader for a texture) and only then does a renderer hand the
// bytes to stb_image: size first, then the pixels of a picture no wider or
// taller than a texture may be. Any bytes give a refusal
// or a picture, never a crash or a giant allocation (libFuzzer's malloc limit
// catches those), and a decoded picture has the size the header gave.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include <stb_image.h>

#include "engine/core/png_chunks.hpp"
#include "engine/scene/scene_assets.hpp"
#include "scratch.hpp"

namespace {
constexpr int kMaxTextureSide = 4096;  // what the renderers allow
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzScratch scratch("parkour-png-fuzz", ".png");
    const std::filesystem::path& file = scratch.path;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto header = engine::readPngSize(file);
    const bool chunksHold = !engine::pngChunkProblem(std::span<const std::uint8_t>(data, size));
    if (!chunksHold) return 0;  // neither path decodes it

    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &n)) return 0;
    if (w > kMaxTextureSide || h > kMaxTextureSide) return 0;
    if (unsigned char* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4)) {
        if (!header || header.value().width != w || header.value().height != h) std::abort();
        // Touch every pixel: a short buffer shows under AddressSanitizer.
        unsigned sum = 0;
        for (std::size_t i = 0; i < std::size_t(w) * std::size_t(h) * 4; ++i) sum += pixels[i];
        (void)sum;
        stbi_image_free(pixels);
    }
    return 0;
}
