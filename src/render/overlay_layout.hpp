#pragma once
// Where the overlays sit on a target of `target` pixels (origin bottom left,
// y up, as the quads draw). Drawing and the tap hit test use the same boxes,
// so a button is pressed exactly where it shows.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "render/font.hpp"
#include "render/overlay_model.hpp"

namespace render {

// One "dp" of the overlays: a 360-unit-wide phone, scaled to the target's shorter side.
float overlayUnit(glm::vec2 target);

// A banner or MREC: its device-pixel rectangle (top-left origin) on the
// target, clipped to it. Zero-sized when the view is or ends up empty.
engine::UiRect viewBox(const AdViewShown& view, glm::vec2 deviceScreen, glm::vec2 target);

// The label inside a banner or an MREC: its box (the view less a margin), its
// font size in pixels and what is done with what does not fit.
struct ViewLabel {
    engine::UiRect rect;
    float size = 0;
    engine::Text::OverflowMode overflow = engine::Text::OverflowMode::Overflow;
};
ViewLabel viewLabel(const std::string& text, const engine::UiRect& view, glm::vec2 target, const Font& font);

struct FullscreenLayout {
    engine::UiRect body;       // the whole target: a tap here is a click on the ad
    engine::UiRect header;     // the band with the countdown and the close button
    engine::UiRect countdown;  // text
    engine::UiRect close;      // the close button
    engine::UiRect title, details;
};
FullscreenLayout layoutFullscreen(glm::vec2 target);

struct DialogLayout {
    engine::UiRect panel, title, message, field;  // field: zero-sized unless a prompt
    std::vector<engine::UiRect> buttons;         // as the dialog lists them (positive first), laid right to left
    float titleSize = 0, textSize = 0;           // font sizes in pixels
};
DialogLayout layoutDialog(const DialogShown& dialog, glm::vec2 target);

// A toast near the bottom, as tall as its text needs (up to four lines).
inline constexpr float kToastTextSize = 14;  // in overlay units
engine::UiRect toastBox(const std::string& message, glm::vec2 target);

// The store's review sheet across the bottom: its panel, the app's name, the stars.
struct ReviewSheetLayout {
    engine::UiRect panel, title, stars, note;
};
ReviewSheetLayout reviewSheetLayout(glm::vec2 target);

}  // namespace render
