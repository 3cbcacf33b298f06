#pragma once
// The menu's settings button: shows the settings MREC, plays the button
// sound and queues the settings panel. Scene field: settingsPanel.

#include "ui/panels/ui_panel.hpp"

namespace parkour {

class Settingmanger : public UiPanel {
public:
    engine::Handle<UiPanel> settingsPanel;

    void Settings();
};

}  // namespace parkour
