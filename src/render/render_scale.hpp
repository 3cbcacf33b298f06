#pragma once
// How finely the 3D pass is drawn: the scene goes into a target of
// round(scale × window) pixels and one linear-filtered blit stretches it over
// the window before the UI and the ads are drawn on top at full size. On a
// software GL the levels are bound by fragment work, so drawing fewer scene
// pixels is the lever mobile games pull too; 1 draws the scene straight into
// the frame, as before.

#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace render {

// What the game plays at unless told otherwise (--render-scale). On a
// software GL (Mesa's llvmpipe) two cores shade about 230,000 scene pixels a
// frame within the heaviest level's budget once the upscale and the UI are
// paid for (docs/benchmarks.md): 0.4 of a 720p frame. A GPU draws the whole
// frame without noticing, so there the scene is drawn at full size.
inline constexpr float kSoftwareRenderScale = 0.4f;
inline constexpr float kHardwareRenderScale = 1.0f;
// Below this a 720p scene is a blur of a few hundred pixels a side.
inline constexpr float kMinRenderScale = 0.25f;

// Why `scale` is no render scale (not a number, or outside kMinRenderScale..1); none when it is one.
std::optional<std::string> renderScaleProblem(float scale);
// Whether GL_RENDERER names one of Mesa's software rasterisers.
bool softwareRenderer(std::string_view glRenderer);
// The render scale for a GL whose GL_RENDERER is `glRenderer`.
float defaultRenderScale(std::string_view glRenderer);
// The 3D pass's size for a frame of `window` pixels: at least 1×1.
glm::ivec2 scaledSceneSize(glm::ivec2 window, float scale);

}  // namespace render
