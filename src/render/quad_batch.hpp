#pragma once
// Draws textured, tinted quads in screen pixels (origin bottom-left, y up),
// batched by texture so a UI of a hundred images costs a handful of draw calls.

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.hpp"

namespace render {

struct Quad {
    std::array<glm::vec2, 4> corners;    // bottom-left, top-left, top-right, bottom-right
    glm::vec2 uvMin{0, 0}, uvMax{1, 1};  // uv of the bottom-left and top-right corners
    engine::Color color = engine::Color::white();
};

class QuadBatch {
public:
    enum class Sampling { Rgba, Coverage };  // Coverage: a font atlas's single channel is alpha

    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    void begin(glm::ivec2 targetSize);
    void add(const Quad& q, unsigned texture, Sampling sampling = Sampling::Rgba);
    // Draws what is queued.
    void flush();
    int drawCalls() const { return drawCalls_; }

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int screenLoc_ = -1, coverageLoc_ = -1;
    std::vector<Vertex> vertices_;
    unsigned texture_ = 0;
    Sampling sampling_ = Sampling::Rgba;
    glm::ivec2 target_{1, 1};
    int drawCalls_ = 0;
};

}  // namespace render
