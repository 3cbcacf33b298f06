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
    // Stretches the target's colour over the window's own framebuffer of size
    // `window` (linear filtering) and leaves that bound, viewport and all.
    void blitToWindow(glm::ivec2 window) const;
    // Stretches the target's colour over all of `to` (linear filtering) and leaves `to` bound.
    void blitInto(const RenderTarget& to) const;
    // The pixels, rows top to bottom.
    PixelImage read() const;

private:
    void blitTo(unsigned fbo, glm::ivec2 size) const;
    void release();
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    glm::ivec2 size_{0, 0};
};

}  // namespace render
