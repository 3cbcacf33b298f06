#include "render/stretch_pass.hpp"

#include "render/gl.hpp"
#include "render/gl_program.hpp"

namespace render {

namespace {

// As plain as a stretch can be: every instruction here is paid for each of the
// frame's pixels on a software GL.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 corner;
out vec2 uv;
void main() {
    uv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
})";

constexpr const char* kFragment = R"(#version 330 core
uniform sampler2D scene;
in vec2 uv;
out vec4 color;
void main() { color = texture(scene, uv); })";

}  // namespace

StretchPass::StretchPass() {
    program_ = linkProgram("stretch", kVertex, kFragment);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The whole of clip space as one strip: a rectangle, not a covering triangle.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
}

StretchPass::~StretchPass() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

void StretchPass::draw(unsigned texture, glm::ivec2 size) const {
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
}

}  // namespace render
