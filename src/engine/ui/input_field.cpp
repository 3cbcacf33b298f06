/*
 * Keeps a field's text, its display and its change events in step. Player typing and code both
 * pass characters through typeCharacter, and the display is refreshed before listeners run. Typing
 * is gated and finishes with onEndEdit; setting from code is not gated and does not raise it.
 */
#include "engine/ui/input_field.hpp"

#include "engine/ui/interaction.hpp"

namespace engine {

Status InputField::typeText(std::string typed) {
    Status gate = checkPlayerCanUse(*this, interactable, "InputField", "typed into");
    if (!gate) return gate;
    // Focusing selects the whole text, so the first character taken replaces it.
    bool selectionPending = true;
    if (typed.empty() && !text.empty()) {
        text.clear();
        selectionPending = false;
        refreshDisplay();
        onValueChanged.invoke(text);
    }
    for (char32_t ch : decodeUtf8(typed)) {
        // Built apart from `text`, so a refused character changes nothing and leaves the selection
        // pending. With "abc" selected, the first accepted "7" gives "7" and a second gives "77",
        // each raising onValueChanged.
        std::string next = selectionPending ? std::string() : text;
        if (!typeCharacter(next, ch, contentType, characterLimit)) continue;
        selectionPending = false;
        text = std::move(next);
        refreshDisplay();
        onValueChanged.invoke(text);
    }
    onEndEdit.invoke(text);
    return Status::success();
}

bool InputField::canType() const {
    return checkPlayerCanUse(*this, interactable, "InputField", "typed into").ok();
}

std::string InputField::filtered(std::string_view value) const {
    std::string out;
    for (char32_t ch : decodeUtf8(value)) typeCharacter(out, ch, contentType, characterLimit);
    return out;
}

void InputField::setText(std::string value) {
    std::string before = text;
    setTextWithoutNotify(value);
    // Compares the filtered result, so a value that filters down to the current text raises no
    // event.
    if (text != before) onValueChanged.invoke(text);
}

void InputField::setTextWithoutNotify(std::string value) {
    text = filtered(value);
    refreshDisplay();
}

void InputField::refreshDisplay() {
    if (Text* shown = textComponent.get()) {
        // What the player typed is shown as typed, tags and all.
        shown->richText = false;
        shown->text = isMasked(contentType) ? std::string(codePointCount(text), '*') : text;
    }
    if (Text* hint = placeholder.get()) hint->setEnabled(text.empty());
}

}  // namespace engine
