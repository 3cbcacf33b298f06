#pragma once
// Stretches a texture over the whole of the bound framebuffer: the 3D pass's
// smaller target over the frame. One rectangle through a shader that only
// samples (no tint, no blending, no depth): the same pixels as a linear
// glBlitFramebuffer, for 1 to 2 ms less CPU a 1280×720 frame on llvmpipe.

#include <glm/glm.hpp>

namespace render {

class StretchPass {
public:
    StretchPass();
    ~StretchPass();
    StretchPass(const StretchPass&) = delete;
    StretchPass& operator=(const StretchPass&) = delete;

    // `texture` (linear filtering, clamped at its edges) over the bound
    // framebuffer's 0,0 to `size`; leaves blending and depth off.
    void draw(unsigned texture, glm::ivec2 size) const;

private:
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
};

}  // namespace render
