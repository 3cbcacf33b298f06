#pragma once
// The main menu's panels: which one shows when the menu starts (the avatar
// panel on a first launch, the main menu afterwards), the character screen
// (locked and selected markers, Next and Unlock, unlocking through a
// rewarded ad), and the daily-reward, avatar, profile and privacy-policy
// entries. Other screens reach it as MenuPanelSwitcher::instance.
//
// A character is unlocked when "CharacterUnlocked_<index>" holds exactly 1;
// character 0 always is. The cards are CharacterContent's children in order,
// each with optional "Unlock" and "Selected" children. A stored
// "SelectedCharacter" outside the cards is put back to 0 when the menu starts.
//
// Scene fields: CharacterPreviewRoot, UnlockCharacterByAdButton, NextButton,
// CharacterContent, LoadingPanel, loadingAnimator, ModeselectionPanel,
// PoliceselcetionPanel, AvatarPanel, CharacterSelectionPanel,
// dailyrewardPanel, menupanel, Profilerpanel, blackscene, privacyPolicyUrl
// (the hosted privacy-policy page).

#include <string>

#include "engine/animation/animator.hpp"
#include "engine/core/static_state.hpp"
#include "menu/save_flow.hpp"

namespace parkour {

class MenuPanelSwitcher : public SaveFlowScreen {
public:
    static constexpr const char* kUnlockKeyPrefix = "CharacterUnlocked_";
    static constexpr const char* kSelectedKey = "SelectedCharacter";
    static constexpr const char* kHasAvatarKey = "HasSelectedAvatar";

    static inline engine::Handle<MenuPanelSwitcher> instance;

    engine::Handle<engine::GameObject> CharacterPreviewRoot;
    engine::Handle<engine::GameObject> UnlockCharacterByAdButton;
    engine::Handle<engine::GameObject> NextButton;
    engine::Handle<engine::GameObject> CharacterContent;
    engine::Handle<engine::GameObject> LoadingPanel;
    engine::Handle<engine::Animator> loadingAnimator;
    engine::Handle<engine::GameObject> ModeselectionPanel;
    engine::Handle<engine::GameObject> PoliceselcetionPanel;
    engine::Handle<engine::GameObject> AvatarPanel;
    engine::Handle<engine::GameObject> CharacterSelectionPanel;
    engine::Handle<engine::GameObject> dailyrewardPanel;
    engine::Handle<engine::GameObject> menupanel;
    engine::Handle<engine::GameObject> Profilerpanel;
    engine::Handle<engine::GameObject> blackscene;
    std::string privacyPolicyUrl;

    bool openedFromModeSelection = false;

    void awake() override;
    void start() override;

    static std::string UnlockKey(int index) { return kUnlockKeyPrefix + std::to_string(index); }
    bool IsCharacterUnlocked(int index) const;
    void UnlockCharacter(int index);
    void UpdateButtons();
    void RefreshSelectedVisual();
    void UpdateCharacterUnlockVisuals();
    void OnCharacterSelected();

    // Buttons.
    void opencharacterselectoinPanel();
    void OnNextButtonClicked();
    void OnUnlockCharacterButtonClicked();
    void openDailyReward();
    void closeDailyReward();
    void openavatarpanel();
    void openProfilePanel();
    void openpolicyLink();
    void EnableCharacterContent();

    int CardCount() const;

private:
    int selected() const;
    engine::Routine Characterselectionloading();
    engine::Routine SaveFlow();
    PARKOUR_STATICS(MenuPanelSwitcher, instance);
};

}  // namespace parkour
