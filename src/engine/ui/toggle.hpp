#pragma once
// An on/off control (sound, vibration). A press flips it and reports the new
// state; its graphic (the check mark) is shown only while on.

#include "engine/core/component.hpp"
#include "engine/core/event_list.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/result.hpp"
#include "engine/ui/image.hpp"

namespace engine {

class Toggle : public Component {
public:
    bool isOn = true;
    BasicEventList<bool> onValueChanged;
    bool interactable = true;
    Handle<Image> graphic;

    // A player's tap: refused like a button's, else flips isOn and notifies.
    Status press();
    // From code: notifies only when the state changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    bool canPress() const;

    void awake() override { showGraphic(); }

private:
    void showGraphic();
};

}  // namespace engine
