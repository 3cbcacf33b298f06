#pragma once
// Shown at the finish, with the picture of the skin the player wears and the
// "Mrec_cmplt_pnl" MREC. Next loads the level at nextSceneIndex (then the
// "Intr_lvl_cmplt" interstitial when that remote flag is on; the facade
// outlives the scene change); Home shows the loading panel, the same
// interstitial and the "Mrec_gotohome" MREC, and 3 s of real time later
// loads the main menu.
//
// Scene fields: nextSceneIndex, loadingPanel, charImage,
// characterSkinSwitcher.

#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "ui/panels/ui_panel.hpp"

namespace parkour {

class CharacterSkinSwitcher;

class WinPanel : public UiPanel {
public:
    static constexpr double kHomeDelay = 3;  // real seconds on the loading panel
    static constexpr int kMenuScene = 1;

    int nextSceneIndex = 1;
    engine::Handle<engine::GameObject> loadingPanel;
    engine::Handle<engine::Image> charImage;
    engine::Handle<CharacterSkinSwitcher> characterSkinSwitcher;

    void OpenPanel() override;
    void ClosePanel() override;

    void Home();
    void Next();
};

}  // namespace parkour
