#pragma once
// The scene's sky (an Atmosphere): a dome round the camera drawn after the
// opaque meshes at the far plane, so the depth test leaves every covered
// pixel alone. Its colours (the gradient from the horizon up and down, the
// glow round the main light) are worked out at the dome's vertices and
// blended across its triangles: a software rasteriser then only copies a
// colour into each sky pixel, where a per-pixel gradient cost it a few
// milliseconds a frame. Rows crowd near the horizon, where the gradient
// turns fastest; below 20° down the frame's clear colour (the sky's bottom)
// is the sky. Stars are points on the dome, drawn only on a starry sky.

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
    unsigned program_ = 0;
    unsigned domeVao_ = 0, domeVbo_ = 0, domeEbo_ = 0, starVao_ = 0, starVbo_ = 0;
    int domeIndices_ = 0, starCount_ = 0;
};

}  // namespace render
