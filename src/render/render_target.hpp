#pragma once
// An off-screen framebuffer with colour and depth: the 3D pass below render
// scale 1 draws into one, and a screenshot or a headless frame is drawn into
// one and read back (a window draws its frames straight into its own).

#include <glm/glm.hpp>

#include "render/pixel_image.hpp"

namespace render {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes the target this size (at least 1×1, at most the GL's limit) and binds it.
    void bind(glm::ivec2 size);
    glm::ivec2 size() const { return size_; }
    // The colour texture (linear filtering, clamped at the edges): the 3D pass's
    // target is stretched over the frame from it (render/stretch_pass).
    unsigned colorTexture() const { return color_; }
    // Copies the target's colour to the window's own framebuffer of size
    // `window` and leaves that bound, viewport and all (a window with no depth
    // buffer of its own draws through a target and shows it so).
    void blitToWindow(glm::ivec2 window) const;
    // The pixels, rows top to bottom.
    PixelImage read() const;

private:
    void release();
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    glm::ivec2 size_{0, 0};
};

}  // namespace render
