#pragma once
// The skin offer: a panel that shows the pickup's skin and, after a rewarded
// ad, puts that skin on the player for the rest of the level (nothing is
// stored: the next level starts in the chosen character again). Its instance
// is PanelManager::instance->characterSkinPanel.
//
// Scene fields (besides UiPanel's): characterImage (shows the offered
// skin's icon), skinSwitcher (the player's switcher; left out, the switcher
// of the scene's character, found when the panel starts). When the scene's
// PanelManager has no characterSkinPanel, the panel offers itself. Buttons:
// GetCharacterSkin (watch the ad) and ClosePanel.

#include "engine/ui/image.hpp"
#include "menu/character_skin_switcher.hpp"
#include "ui/panels/ui_panel.hpp"

namespace parkour {

class RewardedSkin;

class CharacterSkinPanel : public UiPanel {
public:
    static constexpr double kPickupAwaySeconds = 5.0;

    engine::Handle<engine::Image> characterImage;
    engine::Handle<CharacterSkinSwitcher> skinSwitcher;
    int skinIndex = 0;
    engine::Handle<RewardedSkin> skin;

    // Remembers the pickup, shows its offered skin's icon, takes its index.
    void start() override;
    void SetUp(RewardedSkin* rewardedSkin);
    void OpenPanel() override;
    // Button: the rewarded ad "Chrctrs_get"; its reward closes the panel and
    // puts the skin on.
    void GetCharacterSkin();
    // Also the close button: hides the MREC and the pickup, which comes back
    // with its trigger on after 5 s of real time.
    void ClosePanel() override;
};

}  // namespace parkour
