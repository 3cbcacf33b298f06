/*
 * Builds a GL program by compiling both stages and then linking them, throwing with the driver's
 * log on failure. It needs a current GL context, and the caller owns the returned program id.
 */
#include "render/gl_program.hpp"

#include <stdexcept>
#include <string>

#include "render/gl.hpp"

namespace render {

namespace {

unsigned compile(const char* what, GLenum kind, const char* source) {
    unsigned s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        // The log is read before the shader is deleted, since it goes with it; text beyond 1023
        // characters is cut off.
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string(what) + " shader does not compile: " + log);
    }
    return s;
}

}  // namespace

unsigned linkProgram(const char* what, const char* vertexSource, const char* fragmentSource) {
    const unsigned vs = compile(what, GL_VERTEX_SHADER, vertexSource);
    const unsigned fs = compile(what, GL_FRAGMENT_SHADER, fragmentSource);
    const unsigned p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them when the program itself is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        throw std::runtime_error(std::string(what) + " shaders do not link: " + log);
    }
    return p;
}

}  // namespace render
