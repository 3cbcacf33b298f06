#pragma once
// The pause button's panel, with the "Mrec_pause" MREC. The level keeps
// running behind it. Resume closes it; Settings queues the settings panel
// with the "Setting_mrec" MREC; Home covers the screen (loading panel, then
// the black cover), shows the "Inter_home" interstitial when that remote
// flag is on and the "Mrec_gotohome" MREC, and 5 s of real time later loads
// the main menu. The saved checkpoint index is kept, so the next level
// opened resumes at that index.
//
// Scene fields: settingsPanel, loadingPanel, blackscneen.

#include "engine/core/game_object.hpp"
#include "ui/panels/ui_panel.hpp"

namespace parkour {

class PausePanel : public UiPanel {
public:
    static constexpr double kHomeDelay = 5;  // real seconds under the black cover
    static constexpr int kMenuScene = 1;

    engine::Handle<UiPanel> settingsPanel;
    engine::Handle<engine::GameObject> loadingPanel;
    engine::Handle<engine::GameObject> blackscneen;

    void OpenPanel() override;
    void ClosePanel() override;

    void Resume();
    void Settings();
    void Home();
};

}  // namespace parkour
