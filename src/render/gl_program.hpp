#pragma once
// A linked GLSL program from a vertex and a fragment source. A source that
// does not compile or link throws with the driver's log and `what` names the
// program: shaders are part of the build, so a failure is a bug, not data.

namespace render {

unsigned linkProgram(const char* what, const char* vertexSource, const char* fragmentSource);

}  // namespace render
