#pragma once
// The generic button that queues a panel (pause, settings ...): bind OnClick
// to the Button's onClick. It plays the button sound and, when analyticEvent
// is not empty, sends it as a custom analytics event.
//
// Scene fields: panel, analyticEvent.

#include <string>

#include "engine/core/component.hpp"
#include "ui/panels/ui_panel.hpp"

namespace parkour {

class OpenPanelButton : public engine::Component {
public:
    engine::Handle<UiPanel> panel;
    std::string analyticEvent;

    void OnClick();
};

}  // namespace parkour
