#pragma once
// The on-screen keyboard shown while a text field is typed into: digits,
// letters, a shift for one capital, backspace, space and enter, across the
// bottom of the target (origin bottom left, y up). Drawing and the tap hit
// test use the same boxes.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/rect_transform.hpp"

namespace render {

struct ScreenKey {
    enum class Kind { Character, Shift, Backspace, Space, Enter };
    Kind kind = Kind::Character;
    char character = 0;  // lower case; Character keys only
    engine::UiRect box;
};

struct KeyboardLayout {
    engine::UiRect panel;  // the whole keyboard: a tap here never reaches the game
    std::vector<ScreenKey> keys;
    float textSize = 0;  // label size in pixels
};

// At most this share of the target's height, so the field above stays in view.
inline constexpr float kKeyboardMaxShare = 0.4f;

KeyboardLayout layoutKeyboard(glm::vec2 target);
// The key under `p`, or null (off the keys, or between them).
const ScreenKey* keyAt(const KeyboardLayout& layout, glm::vec2 p);
// What a key shows; for a character key also what it types.
std::string keyLabel(const ScreenKey& key, bool shifted);

}  // namespace render
