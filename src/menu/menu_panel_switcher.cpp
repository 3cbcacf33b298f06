/*
 * Switches the main menu's panels and keeps the character selection and unlocks in the prefs
 * store. start puts the stored values in order and picks the first panel. After that the button
 * handlers either change panels directly or start one of two save flows: Characterselectionloading
 * leads into the character screen, SaveFlow out of it. selected() reads prefs on each call, so
 * code that writes kSelectedKey must also refresh the buttons and markers.
 */
#include "menu/menu_panel_switcher.hpp"

#include "ads/layer/ads_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "engine/android/open_url.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/world/world.hpp"
#include "menu/sound_controller.hpp"

namespace parkour {

namespace {

// A failed save is logged and not reported back, so callers carry on either way.
void saveNow(engine::World& w) {
    if (auto st = w.prefs().save(); !st) w.logger().error(st.error().message);
}

// Searches direct children only and passes over destroyed ones still in the list. Null means the
// card has no such marker, which callers accept; card itself must not be null.
engine::GameObject* cardChild(engine::GameObject* card, const char* name) {
    for (auto* c : card->children())
        if (!c->destroyed() && c->name() == name) return c;
    return nullptr;
}

}  // namespace

void MenuPanelSwitcher::awake() {
    // The first switcher keeps the place: another one that awakes while the handle is set does not
    // replace it.
    if (!instance) instance = engine::Handle<MenuPanelSwitcher>(this);
}

// A missing CharacterContent counts as 0 cards. start then leaves the stored selection alone, as
// there is nothing to check it against.
int MenuPanelSwitcher::CardCount() const {
    auto* content = CharacterContent.get();
    return content ? static_cast<int>(content->children().size()) : 0;
}

int MenuPanelSwitcher::selected() const { return world().prefs().getInt(kSelectedKey, 0); }

void MenuPanelSwitcher::start() {
    auto& prefs = world().prefs();
    // Written once; later starts find the key and skip the save. IsCharacterUnlocked counts
    // character 0 as unlocked even without it.
    if (!prefs.hasKey(UnlockKey(0))) {
        prefs.setInt(UnlockKey(0), 1);
        saveNow(world());
    }
    // A selection no card shows (edited prefs, or a build with fewer
    // characters) would offer an unlock for a character that is not there.
    if (const int cards = CardCount(); cards > 0 && (selected() < 0 || selected() >= cards)) {
        // With 5 cards the valid selections are 0 to 4, so a stored 5 or -1 ends up here.
        world().logger().warning("Stored SelectedCharacter " + std::to_string(selected()) +
                                 " is not one of the " + std::to_string(cards) + " characters; character 0 is selected");
        prefs.setInt(kSelectedKey, 0);
        saveNow(world());
    }
    setShown(ModeselectionPanel, false);
    // Each branch sets both panels, so the result does not depend on how the scene left them.
    if (prefs.getInt(kHasAvatarKey, 0) == 1) {
        setShown(AvatarPanel, false);
        setShown(menupanel, true);
    } else {
        setShown(AvatarPanel, true);
        setShown(menupanel, false);
        AdsManager::ShowMrec("Avatar_Mrec");
    }
    UpdateCharacterUnlockVisuals();
}

bool MenuPanelSwitcher::IsCharacterUnlocked(int index) const {
    return index == 0 || world().prefs().getInt(UnlockKey(index), 0) == 1;
}

// Stores the unlock but leaves the screen as it is; the caller refreshes the buttons and lock
// markers afterwards.
void MenuPanelSwitcher::UnlockCharacter(int index) {
    world().prefs().setInt(UnlockKey(index), 1);
    saveNow(world());
}

// Shows exactly one of the two buttons, Next or Unlock, for the character selected in prefs.
void MenuPanelSwitcher::UpdateButtons() {
    const bool unlocked = IsCharacterUnlocked(selected());
    setShown(NextButton, unlocked);
    setShown(UnlockCharacterByAdButton, !unlocked);
}

void MenuPanelSwitcher::RefreshSelectedVisual() {
    auto* content = CharacterContent.get();
    if (!content) return;
    const int chosen = selected();
    const auto& cards = content->children();
    // A card's position among the children is its character index, so reordering the cards changes
    // which character each one stands for.
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (auto* marker = cardChild(cards[i], "Selected")) marker->setActive(static_cast<int>(i) == chosen);
}

void MenuPanelSwitcher::UpdateCharacterUnlockVisuals() {
    auto* content = CharacterContent.get();
    if (!content) return;
    const auto& cards = content->children();
    // The "Unlock" child marks a locked character, so it is on while the character is not yet
    // unlocked.
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (auto* marker = cardChild(cards[i], "Unlock")) marker->setActive(!IsCharacterUnlocked(static_cast<int>(i)));
}

void MenuPanelSwitcher::OnCharacterSelected() {
    UpdateButtons();
    RefreshSelectedVisual();
}

// The markers are set before the flow starts, so they are already right when its finish shows the
// panel.
void MenuPanelSwitcher::opencharacterselectoinPanel() {
    UpdateCharacterUnlockVisuals();
    RefreshSelectedVisual();
    startRoutine(Characterselectionloading());
}

void MenuPanelSwitcher::OnNextButtonClicked() {
    SoundController::PlayButtonSound();
    // Asked again here because the Next button is only as current as the last UpdateButtons call.
    if (IsCharacterUnlocked(selected())) startRoutine(SaveFlow());
}

void MenuPanelSwitcher::OnUnlockCharacterButtonClicked() {
    SoundController::PlayButtonSound();
    // The character shown when the player tapped, whatever is chosen while the ad plays.
    const int index = selected();
    AdsManager::ShowRewardedAd("Unlock_character", [self = engine::Handle<MenuPanelSwitcher>(this), index] {
        auto* s = self.get();
        if (!s) return;  // the menu is gone: nothing left to unlock on
        // The unlock goes first because both refreshes read it back from prefs. If the player
        // tapped on character 3 and has since selected 5, character 3 is unlocked while
        // UpdateButtons shows the state of 5.
        s->UnlockCharacter(index);
        s->UpdateButtons();
        s->UpdateCharacterUnlockVisuals();
        s->startRoutine(s->SaveFlow());
    });
}

void MenuPanelSwitcher::openDailyReward() {
    SoundController::PlayButtonSound();
    // The ad box is taken down while the daily-reward panel is open; closeDailyReward brings it
    // back if needed.
    AdsManager::HideMrec();
    setShown(dailyrewardPanel, true);
}

void MenuPanelSwitcher::closeDailyReward() {
    SoundController::PlayButtonSound();
    setShown(dailyrewardPanel, false);
    // The calendar may have been opened over the avatar panel or over the main menu. Only the
    // avatar panel has this ad box, so it returns only when that panel is still active.
    if (auto* a = AvatarPanel.get(); a && a->activeSelf()) AdsManager::ShowMrec("Avatar_Mrec");
}

void MenuPanelSwitcher::openavatarpanel() {
    SoundController::PlayButtonSound();
    AdsManager::ShowMrec("Avatar_Mrec");
    setShown(AvatarPanel, true);
    openedFromModeSelection = true;
}

void MenuPanelSwitcher::openProfilePanel() {
    SoundController::PlayButtonSound();
    AdsManager::ShowMrec("Proler_mrec");
    setShown(Profilerpanel, true);
}

void MenuPanelSwitcher::openpolicyLink() {
    // openUrl journals the page and refuses anything but an http(s) address.
    if (auto st = engine::android::openUrl(world(), privacyPolicyUrl); !st)
        world().logger().warning("Privacy policy: " + st.error().message);
}

void MenuPanelSwitcher::EnableCharacterContent() { setShown(CharacterContent, true); }

engine::Routine MenuPanelSwitcher::Characterselectionloading() {
    return RunSaveFlow({"Character_Mrec", &OrvoRemoteConfig::Inter_ply_btn, "Inter_ply_btn", LoadingPanel,
                        loadingAnimator, blackscene, nullptr, [this]() -> engine::Routine {
                            setShown(blackscene, false);
                            setShown(LoadingPanel, false);
                            AdsManager::HideMrec();
                            setShown(CharacterSelectionPanel, true);
                            // There is nothing to wait for, but the finishing step must be a
                            // routine, and co_return is what makes this lambda a coroutine.
                            co_return;
                        }});
}

engine::Routine MenuPanelSwitcher::SaveFlow() {
    return RunSaveFlow({"Loading_Mrec", &OrvoRemoteConfig::Inter_char_slct, "Inter_char_slct", LoadingPanel,
                        loadingAnimator, blackscene, [this] { setShown(CharacterPreviewRoot, false); },
                        [this]() -> engine::Routine {
                            // The next panel is put in place while the loading panel is still up,
                            // and the loading panel goes only after that, so the change happens
                            // behind it.
                            setShown(CharacterSelectionPanel, false);
                            setShown(blackscene, false);
                            setShown(PoliceselcetionPanel, true);
                            setShown(LoadingPanel, false);
                            AdsManager::HideMrec();
                            co_return;
                        }});
}

}  // namespace parkour
