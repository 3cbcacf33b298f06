/*
 * Turns each quad into two triangles in a CPU-side list and sends the list to GL in one draw call
 * per run of equal texture and sampling. begin() starts a frame, add() flushes by itself when the
 * texture or sampling changes, and the caller must flush() after the last quad. Quads reach the
 * target in the order they were added. A GL context has to be current from construction to
 * destruction.
 */
#include "render/quad_batch.hpp"

#include "render/gl.hpp"
#include "render/gl_program.hpp"

namespace render {

namespace {

// Maps pixels to clip space: on a 1080-wide screen x = 0 gives -1, 540 gives 0 and 1080 gives 1.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 pos;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 screen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = uv;
    vColor = color;
    gl_Position = vec4(pos / screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// In coverage mode the red channel scales only the alpha, so a glyph keeps its tint's exact colour
// at soft edges.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D tex;
uniform int coverage;
out vec4 outColor;
void main() {
    vec4 t = texture(tex, vUv);
    outColor = coverage == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

}  // namespace

QuadBatch::QuadBatch() {
    program_ = linkProgram("UI", kVertex, kFragment);
    screenLoc_ = glGetUniformLocation(program_, "screen");
    coverageLoc_ = glGetUniformLocation(program_, "coverage");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // Offsets count floats in Vertex: position at 0, uv at 2, colour at 4. Changing that struct
    // means changing these and the shader's locations.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    for (int i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
}

QuadBatch::~QuadBatch() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

void QuadBatch::begin(glm::ivec2 targetSize) {
    // The vertex shader divides by this size, so it is kept at 1 or more.
    target_ = glm::max(targetSize, glm::ivec2(1));
    vertices_.clear();
    drawCalls_ = 0;
}

void QuadBatch::add(const Quad& q, unsigned texture, Sampling sampling) {
    // Skipped before the texture check, so an invisible quad doesn't split a batch.
    if (q.color.a <= 0.0f) return;
    // flush() draws with texture_ and sampling_, so the queue must go out before they are
    // overwritten.
    if (!vertices_.empty() && (texture != texture_ || sampling != sampling_)) flush();
    texture_ = texture;
    sampling_ = sampling;
    const glm::vec2 uv[4] = {
        {q.uvMin.x, q.uvMin.y}, {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}};
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.push_back(
            {q.corners[i].x, q.corners[i].y, uv[i].x, uv[i].y, q.color.r, q.color.g, q.color.b, q.color.a});
}

void QuadBatch::flush() {
    if (vertices_.empty()) return;
    glUseProgram(program_);
    glUniform2f(screenLoc_, static_cast<float>(target_.x), static_cast<float>(target_.y));
    glUniform1i(coverageLoc_, sampling_ == Sampling::Coverage ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that an opaque target stays opaque: 0.5 over 1 gives 0.5
    // + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Every quad lies at depth 0 and relies on drawing order, so depth testing left on by a 3D
    // pass must go.
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
    ++drawCalls_;
}

}  // namespace render
