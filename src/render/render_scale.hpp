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

// What the game plays at unless told otherwise (--render-scale). A software
// GL (Mesa's llvmpipe) pays for every scene pixel, so there the scene gets a
// budget of pixels rather than a share of the frame: two cores draw the
// heaviest level's scene at 480×270 within its frame budget once the
// upscale and the UI are paid for (docs/benchmarks.md), which is 0.375 of a
// 720p frame, 0.25 of a 1080p one, and the whole of a small window. A GPU
// draws the whole frame without noticing, so there the scale is 1.
inline constexpr int kSoftwareScenePixels = 480 * 270;
inline constexpr float kSoftwareRenderScale = 0.375f;  // what the budget gives a 1280×720 frame
// Below this a 720p scene is a blur of a few hundred pixels a side.
inline constexpr float kMinRenderScale = 0.25f;

// Why `scale` is no render scale (not a number, or outside kMinRenderScale..1); none when it is one.
std::optional<std::string> renderScaleProblem(float scale);
// Whether GL_RENDERER names one of Mesa's software rasterisers.
bool softwareRenderer(std::string_view glRenderer);
// The render scale for a frame of `frame` pixels when none is asked for:
// on a software GL the scene's pixel budget (kMinRenderScale at the least, 1
// at the most), on a GPU 1.
float defaultRenderScale(bool softwareGl, glm::ivec2 frame);
// The 3D pass's size for a frame of `window` pixels: at least 1×1.
glm::ivec2 scaledSceneSize(glm::ivec2 window, float scale);

}  // namespace render
