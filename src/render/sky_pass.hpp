#pragma once
// The scene's sky (an Atmosphere): one full-screen triangle drawn after the
// opaque meshes at the far plane, so the depth test leaves every covered
// pixel alone and only the sky's own pixels are shaded. The gradient, the
// glow round the light and the stars come from the view direction of each
// pixel. Stars are a variant of their own: a software rasteriser would run
// their code on every sky pixel of a starless sky too.

#include <array>

#include "render/draw_list.hpp"

namespace render {

class SkyPass {
public:
    SkyPass();
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    // Draws the list's sky if it has one (depth test on, writes off); returns the draw calls made.
    int draw(const DrawList& list);

private:
    unsigned program(bool stars);
    std::array<unsigned, 2> programs_{};  // without and with stars
    unsigned vao_ = 0;
};

}  // namespace render
