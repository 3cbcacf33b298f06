/*
 * Ties the main menu's component classes to the names under which scene data and events reach
 * them. One function takes the registry and, for each type, chains its base, its fields as member
 * pointers and the methods callable by name. The strings repeat the C++ spelling exactly, odd
 * spellings included, so renaming a member and its string together would leave existing scenes
 * pointing at the old name. Members that are not listed, such as the private helpers and the
 * static constants, cannot be reached through these registrations.
 */
#include "menu/register_main_menu.hpp"

#include "engine/render_model/material_codec.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "menu/avatar_selection.hpp"
#include "menu/character_selection_manager.hpp"
#include "menu/daily_reward_codec.hpp"
#include "menu/daily_rewards_interface.hpp"
#include "menu/main_menu.hpp"
#include "menu/menu_character_preview.hpp"
#include "menu/menu_panel_switcher.hpp"
#include "menu/object_toggle.hpp"
#include "menu/police_color.hpp"
#include "menu/profile_panel.hpp"

namespace parkour {

// Adding a scene field or a button handler to one of these classes takes a matching line here as
// well as the member itself. The registry is borrowed for the call and filled in place.
void registerMainMenuTypes(engine::TypeRegistry& types) {
    // The shared base stands ahead of the five types that name it with base<>, and its field is
    // listed once here instead of in each of them. WaitForInterstitial clears interstitialFinished
    // before it waits, so an authored true does not cut a wait short.
    types.component<SaveFlowScreen>("SaveFlowScreen").field("interstitialFinished", &SaveFlowScreen::interstitialFinished);
    // The panel handles here are also used by other screens: the closing steps of ProfilePanel and
    // PoliceColorSelector find this switcher through its static instance and show or hide
    // Profilerpanel, menupanel, PoliceselcetionPanel and ModeselectionPanel. A handle left unset
    // in the scene makes that step do nothing, because setShown skips an empty handle.
    types.component<MenuPanelSwitcher>("MenuPanelSwitcher")
        .base<SaveFlowScreen>()
        .field("CharacterPreviewRoot", &MenuPanelSwitcher::CharacterPreviewRoot)
        .field("UnlockCharacterByAdButton", &MenuPanelSwitcher::UnlockCharacterByAdButton)
        .field("NextButton", &MenuPanelSwitcher::NextButton)
        .field("CharacterContent", &MenuPanelSwitcher::CharacterContent)
        .field("LoadingPanel", &MenuPanelSwitcher::LoadingPanel)
        .field("loadingAnimator", &MenuPanelSwitcher::loadingAnimator)
        .field("ModeselectionPanel", &MenuPanelSwitcher::ModeselectionPanel)
        .field("PoliceselcetionPanel", &MenuPanelSwitcher::PoliceselcetionPanel)
        .field("AvatarPanel", &MenuPanelSwitcher::AvatarPanel)
        .field("CharacterSelectionPanel", &MenuPanelSwitcher::CharacterSelectionPanel)
        .field("dailyrewardPanel", &MenuPanelSwitcher::dailyrewardPanel)
        .field("menupanel", &MenuPanelSwitcher::menupanel)
        .field("Profilerpanel", &MenuPanelSwitcher::Profilerpanel)
        .field("blackscene", &MenuPanelSwitcher::blackscene)
        .field("privacyPolicyUrl", &MenuPanelSwitcher::privacyPolicyUrl)
        .field("openedFromModeSelection", &MenuPanelSwitcher::openedFromModeSelection)
        .method("UnlockCharacter", &MenuPanelSwitcher::UnlockCharacter)
        .method("UpdateButtons", &MenuPanelSwitcher::UpdateButtons)
        .method("RefreshSelectedVisual", &MenuPanelSwitcher::RefreshSelectedVisual)
        .method("UpdateCharacterUnlockVisuals", &MenuPanelSwitcher::UpdateCharacterUnlockVisuals)
        .method("OnCharacterSelected", &MenuPanelSwitcher::OnCharacterSelected)
        .method("opencharacterselectoinPanel", &MenuPanelSwitcher::opencharacterselectoinPanel)
        .method("OnNextButtonClicked", &MenuPanelSwitcher::OnNextButtonClicked)
        .method("OnUnlockCharacterButtonClicked", &MenuPanelSwitcher::OnUnlockCharacterButtonClicked)
        .method("openDailyReward", &MenuPanelSwitcher::openDailyReward)
        .method("closeDailyReward", &MenuPanelSwitcher::closeDailyReward)
        .method("openavatarpanel", &MenuPanelSwitcher::openavatarpanel)
        .method("openProfilePanel", &MenuPanelSwitcher::openProfilePanel)
        .method("openpolicyLink", &MenuPanelSwitcher::openpolicyLink)
        .method("EnableCharacterContent", &MenuPanelSwitcher::EnableCharacterContent);
    // Registered without a base, so interstitialFinished is not among its fields, unlike the
    // save-flow screens around it.
    types.component<CharacterSelectionManager>("CharacterSelectionManager")
        .field("menuPreview", &CharacterSelectionManager::menuPreview)
        .field("panelSwitcher", &CharacterSelectionManager::panelSwitcher)
        .method("SelectCharacter", &CharacterSelectionManager::SelectCharacter);
    // The overlay field is spelled blackscrene here and in PoliceColorSelector, blackscren in
    // ProfilePanel, and blackscene in MenuPanelSwitcher and AvatarSelectionManager. Scene data for
    // one type cannot be copied to another without changing that key.
    types.component<MainMenu>("MainMenu")
        .base<SaveFlowScreen>()
        .field("coinsText", &MainMenu::coinsText)
        .field("LoadingPanel", &MainMenu::LoadingPanel)
        .field("loadingAnimator", &MainMenu::loadingAnimator)
        .field("blackscrene", &MainMenu::blackscrene)
        .method("UpdateCoins", &MainMenu::UpdateCoins)
        .method("OpenScene", &MainMenu::OpenScene)
        .method("ModeSelectEvent", &MainMenu::ModeSelectEvent);
    // One avatar entry, registered apart from the manager below: the entry carries its own index
    // and sprite, while the save-flow fields belong to the manager.
    types.component<AvatarItem>("AvatarItem")
        .field("avatarIndex", &AvatarItem::avatarIndex)
        .field("selectedObject", &AvatarItem::selectedObject)
        .field("avatarSprite", &AvatarItem::avatarSprite)
        .method("OnAvatarClicked", &AvatarItem::OnAvatarClicked);
    // currentSelectedIndex is exposed as a field, so a scene can author a starting value for it.
    types.component<AvatarSelectionManager>("AvatarSelectionManager")
        .base<SaveFlowScreen>()
        .field("avatars", &AvatarSelectionManager::avatars)
        .field("LoadingPanel", &AvatarSelectionManager::LoadingPanel)
        .field("loadingAnimator", &AvatarSelectionManager::loadingAnimator)
        .field("modeSelectionAvatarImage", &AvatarSelectionManager::modeSelectionAvatarImage)
        .field("blackscene", &AvatarSelectionManager::blackscene)
        .field("currentSelectedIndex", &AvatarSelectionManager::currentSelectedIndex)
        .method("SaveSelection", &AvatarSelectionManager::SaveSelection)
        .method("LoadSavedAvatar", &AvatarSelectionManager::LoadSavedAvatar)
        .method("UpdateModeSelectionAvatar", &AvatarSelectionManager::UpdateModeSelectionAvatar);
    // currentGenderIndex may be authored to any integer, which is why SaveProfile resets an index
    // outside the list to 0 before storing. The gender list and the default name and age are
    // compile-time constants and are not exposed.
    types.component<ProfilePanel>("ProfilePanel")
        .base<SaveFlowScreen>()
        .field("nameInput", &ProfilePanel::nameInput)
        .field("ageInput", &ProfilePanel::ageInput)
        .field("genderText", &ProfilePanel::genderText)
        .field("blackscren", &ProfilePanel::blackscren)
        .field("LoadingPanel", &ProfilePanel::LoadingPanel)
        .field("loadingAnimator", &ProfilePanel::loadingAnimator)
        .field("currentGenderIndex", &ProfilePanel::currentGenderIndex)
        .method("NextGender", &ProfilePanel::NextGender)
        .method("PreviousGender", &ProfilePanel::PreviousGender)
        .method("SaveProfile", &ProfilePanel::SaveProfile);
    // LoadProfileName is callable by name in addition to its two callers in code, onEnable and the
    // profile panel's closing step.
    types.component<MenuProfileDisplay>("MenuProfileDisplay")
        .field("nameText", &MenuProfileDisplay::nameText)
        .method("LoadProfileName", &MenuProfileDisplay::LoadProfileName);
    // The two buttons bind to SelectBlue and SelectRed, which pass 0 and 1 to the private
    // choose(), so an event cannot hand in some other colour number.
    types.component<PoliceColorSelector>("PoliceColorSelector")
        .base<SaveFlowScreen>()
        .field("loadingPanel", &PoliceColorSelector::loadingPanel)
        .field("loadingAnimator", &PoliceColorSelector::loadingAnimator)
        .field("blackscrene", &PoliceColorSelector::blackscrene)
        .method("SelectBlue", &PoliceColorSelector::SelectBlue)
        .method("SelectRed", &PoliceColorSelector::SelectRed);
    // No method is registered, since the work happens in start(). Either material may be left
    // empty: the model then keeps its own look for that colour.
    types.component<PoliceMaterialApplier>("PoliceMaterialApplier")
        .field("blueMaterial", &PoliceMaterialApplier::blueMaterial)
        .field("redMaterial", &PoliceMaterialApplier::redMaterial);
    // Has no fields because it acts on its own object; a button that controls a panel must target
    // the ObjectToggle sitting on that panel.
    types.component<ObjectToggle>("ObjectToggle")
        .method("Show", &ObjectToggle::Show)
        .method("Hide", &ObjectToggle::Hide)
        .method("Toggle", &ObjectToggle::Toggle);
    // Not registered with the save-flow base. The string "_2xRewardBtn" keeps the member's leading
    // underscore, so scene data has to use it too.
    types.component<DailyRewardsInterface>("DailyRewardsInterface")
        .field("mainMenu", &DailyRewardsInterface::mainMenu)
        .field("parent", &DailyRewardsInterface::parent)
        .field("panelReward", &DailyRewardsInterface::panelReward)
        .field("panelClaimBtn", &DailyRewardsInterface::panelClaimBtn)
        .field("_2xRewardBtn", &DailyRewardsInterface::_2xRewardBtn)
        .field("noThanksBtn", &DailyRewardsInterface::noThanksBtn)
        .field("textReward", &DailyRewardsInterface::textReward)
        .field("imageReward", &DailyRewardsInterface::imageReward)
        .field("grantedReward", &DailyRewardsInterface::grantedReward)
        .method("OnClaimPrize", &DailyRewardsInterface::OnClaimPrize)
        .method("PanelClaimBtnClk", &DailyRewardsInterface::PanelClaimBtnClk)
        .method("PanelClaim2xBtnClk", &DailyRewardsInterface::PanelClaim2xBtnClk);
}

}  // namespace parkour
