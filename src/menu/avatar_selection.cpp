/*
 * Runs the avatar choice from tap to stored preference. A tap goes from the item to its manager,
 * which moves the highlight and updates currentSelectedIndex in memory only. Nothing reaches the
 * preferences until SaveSelection, which writes the index, updates the mode-selection picture and
 * starts the save flow. currentSelectedIndex holds an item's avatarIndex, with -1 for no choice
 * yet.
 */
#include "menu/avatar_selection.hpp"

#include "ads/layer/ads_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/world/world.hpp"
#include "menu/menu_panel_switcher.hpp"
#include "menu/sound_controller.hpp"

namespace parkour {

void AvatarItem::start() {
    // A manager assigned in the scene is kept; only an empty handle is filled from the parents.
    if (!manager) manager = engine::Handle<AvatarSelectionManager>(gameObject().getComponentInParent<AvatarSelectionManager>());
}

void AvatarItem::OnAvatarClicked() {
    SoundController::PlayButtonSound();
    if (auto* m = manager.get()) m->SelectAvatar(this);
}

void AvatarSelectionManager::start() {
    LoadSavedAvatar();
    // Must follow the load: an index still at -1 is the sign that nothing was restored.
    if (currentSelectedIndex == -1 && !avatars.empty()) SelectAvatar(avatars[0].get());
}

void AvatarSelectionManager::SelectAvatar(AvatarItem* avatar) {
    if (!avatar) return;
    // All highlights go off before one goes on, so tapping the item already chosen leaves it
    // shown.
    for (auto& a : avatars)
        if (auto* item = a.get()) setShown(item->selectedObject, false);
    setShown(avatar->selectedObject, true);
    currentSelectedIndex = avatar->avatarIndex;
}

void AvatarSelectionManager::LoadSavedAvatar() {
    auto& prefs = world().prefs();
    if (!prefs.hasKey(kSelectedAvatarKey)) return;
    const int stored = prefs.getInt(kSelectedAvatarKey, 0);
    bool found = false;
    for (auto& a : avatars) {
        auto* item = a.get();
        if (!item) continue;
        setShown(item->selectedObject, false);
        // The loop goes on after a match so that the remaining highlights are switched off as
        // well. With a stored 3 and items numbered 1, 3, 3, only the second item lights up.
        if (item->avatarIndex == stored && !found) {
            setShown(item->selectedObject, true);
            currentSelectedIndex = stored;
            found = true;
        }
    }
    if (!found)
        world().logger().warning("Stored avatar " + std::to_string(stored) + " matches no avatar; the first is offered");
}

void AvatarSelectionManager::UpdateModeSelectionAvatar() {
    auto* image = modeSelectionAvatarImage.get();
    if (!image) return;
    // Without a matching item the picture stays as it was.
    for (auto& a : avatars)
        if (auto* item = a.get(); item && item->avatarIndex == currentSelectedIndex) {
            image->sprite = item->avatarSprite;
            return;
        }
}

void AvatarSelectionManager::SaveSelection() {
    SoundController::PlayButtonSound();
    // Saving with no highlight takes the first item's avatarIndex, so the stored value is not the
    // -1 marker when that item exists.
    if (currentSelectedIndex < 0 && !avatars.empty())
        if (auto* first = avatars[0].get()) currentSelectedIndex = first->avatarIndex;
    auto& prefs = world().prefs();
    prefs.setInt(kSelectedAvatarKey, currentSelectedIndex);
    prefs.setInt(MenuPanelSwitcher::kHasAvatarKey, 1);
    // A failed write is logged and the flow continues, with the choice still held in memory.
    if (auto st = prefs.save(); !st) world().logger().error(st.error().message);
    world().logger().log("Avatar Saved: " + std::to_string(currentSelectedIndex));
    UpdateModeSelectionAvatar();
    auto* menu = MenuPanelSwitcher::instance.get();
    // Only a visit from mode selection hides the MREC. Its flag is then cleared so that it does
    // not carry over to a later save; both routes run the same flow.
    if (menu && menu->openedFromModeSelection) {
        AdsManager::HideMrec();
        startRoutine(SaveFlow());
        menu->openedFromModeSelection = false;
    } else {
        startRoutine(SaveFlow());
    }
}

engine::Routine AvatarSelectionManager::SaveFlow() {
    return RunSaveFlow({"Avatar_mrec", &OrvoRemoteConfig::Inter_Avatar, "Inter_Avatar", LoadingPanel, loadingAnimator,
                        blackscene, nullptr, [this]() -> engine::Routine {
                            // The menu is looked up when this step runs, not when the flow starts,
                            // so if it is gone by then its panels are skipped while the black
                            // scene and loading panel are still hidden.
                            if (auto* menu = MenuPanelSwitcher::instance.get()) setShown(menu->AvatarPanel, false);
                            setShown(blackscene, false);
                            if (auto* menu = MenuPanelSwitcher::instance.get()) setShown(menu->Profilerpanel, true);
                            setShown(LoadingPanel, false);
                            co_return;
                        }});
}

}  // namespace parkour
