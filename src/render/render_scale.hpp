#pragma once
// How finely the 3D pass is drawn: the scene goes into a target of
// round(scale × window) pixels and one linear-filtered blit stretches it over
// the window before the UI and the ads are drawn on top at full size. On a
// software GL the levels are bound by fragment work, so drawing fewer scene
// pixels is the lever mobile games pull too; 1 draws the scene straight into
// the frame, as before.

#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace render {

// What the game plays at unless told otherwise (--render-scale): the heaviest
// level near its frame budget on two software-GL cores (docs/benchmarks.md).
inline constexpr float kDefaultRenderScale = 0.5f;
// Below this a 720p scene is a blur of a few hundred pixels a side.
inline constexpr float kMinRenderScale = 0.25f;

// Why `scale` is no render scale (not a number, or outside kMinRenderScale..1); none when it is one.
std::optional<std::string> renderScaleProblem(float scale);
// The 3D pass's size for a frame of `window` pixels: at least 1×1.
glm::ivec2 scaledSceneSize(glm::ivec2 window, float scale);

}  // namespace render
