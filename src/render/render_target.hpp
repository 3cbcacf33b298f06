#pragma once
// An off-screen framebuffer the frame is drawn into, whatever shows it: the
// window copies it to the screen, a screenshot reads it back.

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
    // Copies the target to the window's framebuffer, scaled to `window`.
    void blitToWindow(glm::ivec2 window) const;
    // Stretches the target's colour over all of `to` (linear filtering) and leaves `to` bound.
    void blitInto(const RenderTarget& to) const;
    // The pixels, rows top to bottom.
    PixelImage read() const;

private:
    void release();
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    glm::ivec2 size_{0, 0};
};

}  // namespace render
