/*
 * Works out a five-row keyboard's key boxes from the target size alone, finds the key under a
 * point and names it. Boxes are in target pixels with y up, so the point given to keyAt() must be
 * too.
 */
#include "render/screen_keyboard.hpp"

#include <algorithm>
#include <cctype>

#include "render/overlay_layout.hpp"

namespace render {

namespace {

constexpr const char* kRows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr float kColumns = 10;

}  // namespace

KeyboardLayout layoutKeyboard(glm::vec2 target) {
    using Kind = ScreenKey::Kind;
    const float u = overlayUnit(target);
    const float gap = 4 * u;
    // Rows are 44 units high unless five of them and the bottom gap would exceed the keyboard's
    // share of the target's height.
    const float rowHeight = std::min(44 * u, (target.y * kKeyboardMaxShare - gap) / 5);
    // Ten keys and eleven gaps fill the width: 360 pixels with a gap of 4 give keys of 31.6, and
    // 10 * 35.6 + 4 = 360.
    const float keyWidth = std::max((target.x - gap) / kColumns - gap, 1.0f);
    const float keyHeight = std::max(rowHeight - gap, 1.0f);
    KeyboardLayout l;
    l.panel = {0, 0, target.x, rowHeight * 5 + gap};
    l.textSize = std::min(keyHeight * 0.5f, 18 * u);
    const float pitch = keyWidth + gap;
    // Columns may be fractional. Row 0 is the top one and so has the highest y; row 4 rests one
    // gap above the bottom.
    auto at = [&](float column, int rowFromTop, float width) {
        return engine::UiRect{gap + column * pitch, gap + (4 - rowFromTop) * rowHeight, width, keyHeight};
    };
    for (int row = 0; row < 4; ++row) {
        const std::string_view keys = kRows[row];
        // Shorter rows sit centred, as on a phone; the last has shift and backspace at its ends.
        const float first = (kColumns - static_cast<float>(keys.size())) / 2;
        for (std::size_t i = 0; i < keys.size(); ++i)
            l.keys.push_back({Kind::Character, keys[i], at(first + static_cast<float>(i), row, keyWidth)});
        if (row == 3) {
            // Seven letters leave 1.5 columns at each end; taking off one gap keeps the usual
            // space beside the letters.
            l.keys.push_back({Kind::Shift, 0, at(0, row, first * pitch - gap)});
            l.keys.push_back({Kind::Backspace, 0, at(first + 7, row, first * pitch - gap)});
        }
    }
    // Space covers columns 1.5 to 7.5 and Enter the rest up to 10.
    l.keys.push_back({Kind::Space, 0, at(1.5f, 4, 6 * pitch - gap)});
    l.keys.push_back({Kind::Enter, 0, at(7.5f, 4, 2.5f * pitch - gap)});
    return l;
}

// The pointer refers into layout.keys, so it lasts only as long as that list is unchanged. A point
// in a gap gives null.
const ScreenKey* keyAt(const KeyboardLayout& layout, glm::vec2 p) {
    for (const ScreenKey& k : layout.keys)
        if (k.box.contains(p)) return &k;
    return nullptr;
}

std::string keyLabel(const ScreenKey& key, bool shifted) {
    switch (key.kind) {
        case ScreenKey::Kind::Character:
            // toupper() is undefined for negative values, hence the unsigned cast. Digits come
            // back unchanged.
            return std::string(1, shifted ? static_cast<char>(std::toupper(static_cast<unsigned char>(key.character)))
                                          : key.character);
        case ScreenKey::Kind::Shift: return "Shift";
        case ScreenKey::Kind::Backspace: return "Del";
        case ScreenKey::Kind::Space: return "space";
        case ScreenKey::Kind::Enter: return "Enter";
    }
    return {};
}

}  // namespace render
