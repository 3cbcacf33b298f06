/*
 * Keeps one framebuffer with a colour texture and a depth-stencil buffer, built on the first bind
 * and rebuilt when the size changes. Drawing goes in after bind; the result leaves as a texture,
 * by a blit to the window or as pixels read back. Every step but size and colorTexture calls GL,
 * so the context must be current, at destruction too if anything was built.
 */
#include "render/render_target.hpp"

#include <algorithm>
#include <cstring>

#include "render/gl.hpp"

namespace render {

RenderTarget::~RenderTarget() { release(); }

void RenderTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names make a second release do nothing and the next bind build afresh.
    fbo_ = color_ = depth_ = 0;
    size_ = {0, 0};
}

void RenderTarget::bind(glm::ivec2 size) {
    GLint maxSize = 4096;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    size = glm::clamp(size, glm::ivec2(1), glm::ivec2(std::max(maxSize, 1)));
    // An unchanged size reuses the objects and their contents: bind clears nothing.
    if (size != size_ || !fbo_) {
        release();
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The texture has a single level, and GL's default minifying filter expects mipmaps,
        // without which it could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Stretched, its edge pixels blend with nothing beyond them.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Depth for the 3D pass that draws the scene's meshes before the UI.
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
        size_ = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_.x, size_.y);
}

void RenderTarget::blitToWindow(glm::ivec2 window) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Stretches when the sizes differ; linear filtering is allowed because only colour is copied.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, window.x, window.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window.x, window.y);
}

PixelImage RenderTarget::read() const {
    PixelImage img;
    img.width = size_.x;
    img.height = size_.y;
    img.rgba.resize(static_cast<std::size_t>(size_.x) * size_.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL rows come bottom-up.
    const std::size_t row = static_cast<std::size_t>(size_.x) * 4;
    // Swaps each row with its mirror: of 5 rows, 0 trades with 4, 1 with 3, and the middle one
    // stays.
    for (int y = 0; y < size_.y / 2; ++y)
        std::swap_ranges(img.rgba.begin() + y * row, img.rgba.begin() + (y + 1) * row,
                         img.rgba.begin() + (size_.y - 1 - y) * row);
    return img;
}

}  // namespace render
