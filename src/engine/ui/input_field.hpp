#pragma once
// A text entry box (the player's name). typeText() is a player's edit: focus
// selects the old text, each typed character replaces or extends it under the
// field's rules and reports the new text, and leaving the field reports the
// final text. The text component shows the text (masked for passwords); the
// placeholder shows only while the text is empty.

#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/event_list.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/result.hpp"
#include "engine/ui/input_filter.hpp"
#include "engine/ui/text.hpp"

namespace engine {

class InputField : public Component {
public:
    using ContentType = InputContentType;

    std::string text;
    int characterLimit = 0;  // 0: no limit
    ContentType contentType = ContentType::Standard;
    Handle<Text> placeholder;
    Handle<Text> textComponent;
    BasicEventList<std::string> onValueChanged;
    BasicEventList<std::string> onEndEdit;
    bool interactable = true;

    // A player's edit, refused like a button's tap. onValueChanged fires once
    // per character taken (typing nothing clears the field), then onEndEdit
    // once with the result.
    Status typeText(std::string typed);
    bool canType() const;

    // From code: the text after the field's rules; setText notifies
    // onValueChanged when it changes.
    void setText(std::string value);
    void setTextWithoutNotify(std::string value);

    void awake() override { refreshDisplay(); }

private:
    std::string filtered(std::string_view value) const;
    void refreshDisplay();
};

}  // namespace engine
