/*
 * Collects a name, age and gender, stores them and returns the player to the main menu through the
 * save flow. The inputs start from the defaults, and the gender is an index into a fixed list that
 * two buttons step through. SaveProfile writes the store before the flow starts, so the menu's
 * label can read the new name when the flow's last step reloads it.
 */
#include "menu/profile_panel.hpp"

#include "ads/layer/ads_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "engine/world/world.hpp"
#include "menu/menu_panel_switcher.hpp"
#include "menu/sound_controller.hpp"

namespace parkour {

void ProfilePanel::start() {
    // Set without notifying, so filling in the default does not count as an edit by the player.
    if (auto* n = nameInput.get()) n->setTextWithoutNotify(defaultName);
    if (auto* a = ageInput.get()) a->setTextWithoutNotify(defaultAge);
    showGender();
}

void ProfilePanel::showGender() {
    if (auto* t = genderText.get()) t->setText(genders[static_cast<std::size_t>(currentGenderIndex)]);
}

void ProfilePanel::NextGender() {
    SoundController::PlayButtonSound();
    // Steps forward and wraps: with two genders 0 goes to 1, and 1 goes to (1 + 1) % 2 = 0.
    currentGenderIndex = (currentGenderIndex + 1) % static_cast<int>(genders.size());
    showGender();
}

void ProfilePanel::PreviousGender() {
    SoundController::PlayButtonSound();
    // Zero or below goes to the last entry, so 0 becomes 1 and 1 becomes 0; a plain subtraction
    // would index at -1.
    currentGenderIndex = currentGenderIndex <= 0 ? static_cast<int>(genders.size()) - 1 : currentGenderIndex - 1;
    showGender();
}

void ProfilePanel::SaveProfile() {
    SoundController::PlayButtonSound();
    // A missing input reads as empty text and so ends up as the default, just like a field the
    // player cleared.
    std::string name = nameInput ? nameInput->text : "";
    std::string age = ageInput ? ageInput->text : "";
    if (name.empty()) name = defaultName;
    if (age.empty()) age = defaultAge;
    // The index is only moved by the two buttons, but a scene may author any value.
    if (currentGenderIndex < 0 || currentGenderIndex >= static_cast<int>(genders.size())) currentGenderIndex = 0;
    auto& prefs = world().prefs();
    prefs.setString("PlayerName", name);
    prefs.setString("PlayerAge", age);
    prefs.setString("PlayerGender", genders[static_cast<std::size_t>(currentGenderIndex)]);
    // A failed save is logged and does not stop the flow.
    if (auto st = prefs.save(); !st) world().logger().error(st.error().message);
    world().logger().log("Profile Saved!");
    startRoutine(SaveFlow());
}

engine::Routine ProfilePanel::SaveFlow() {
    return RunSaveFlow({"Loading_Mrec", &OrvoRemoteConfig::Inter_User_profile, "Inter_User_profile", LoadingPanel,
                        loadingAnimator, blackscren, nullptr, [this]() -> engine::Routine {
                            // Looked up only when the flow finishes; without a switcher the
                            // overlay and loading panel are still hidden, but no panel is swapped.
                            auto* menu = MenuPanelSwitcher::instance.get();
                            if (menu) setShown(menu->Profilerpanel, false);
                            setShown(blackscren, false);
                            if (menu) setShown(menu->menupanel, true);
                            // Reloads the label explicitly, so the name just saved appears without
                            // relying on the panel's activation to run onEnable.
                            if (auto* panel = menu ? menu->menupanel.get() : nullptr)
                                if (auto* display = panel->getComponentInChildren<MenuProfileDisplay>())
                                    display->LoadProfileName();
                            setShown(LoadingPanel, false);
                            AdsManager::HideMrec();
                            co_return;
                        }});
}

void MenuProfileDisplay::LoadProfileName() {
    // Falls back to the same default that SaveProfile stores for an empty name, so the label and a
    // defaulted profile agree.
    if (auto* t = nameText.get()) t->setText(world().prefs().getString("PlayerName", ProfilePanel::defaultName));
}

}  // namespace parkour
