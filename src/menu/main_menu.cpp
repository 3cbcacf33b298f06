/*
 * Starts the main menu, keeps its coin counter and takes a chosen mode into its level. OpenScene
 * starts SaveFlow as a routine, and the scene is loaded in that flow's finishing step. AddCoins is
 * static and changes only the stored balance, so callers must call UpdateCoins for the counter to
 * follow.
 */
#include "menu/main_menu.hpp"

#include <algorithm>

#include "ads/layer/ads_manager.hpp"
#include "analytics/orvo_analysis_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "engine/ui/text.hpp"
#include "engine/world/world.hpp"
#include "menu/sound_controller.hpp"
#include "shell/save_data.hpp"

namespace parkour {

void MainMenu::start() {
    if (auto* a = OrvoAnalysisManager::Instance.get()) a->CustomEvent("Avatar_Selection_Screen");
    AdsManager::ShowBanner();
    // A returning player sees their balance, not 0 until the next daily reward.
    UpdateCoins();
}

void MainMenu::UpdateCoins() {
    // Clamped for display only: a stored -5 shows as 0 and stays stored.
    if (auto* t = coinsText.get()) t->setText(std::to_string(std::clamp(SaveData::Coins(), 0, SaveData::kMaxCoins)));
}

void MainMenu::AddCoins(long long amount) {
    // The sum is made in long long and clamped before it is narrowed to int. A balance of 100 with
    // an amount of -150 ends at 0.
    const long long total = std::clamp<long long>(SaveData::Coins() + amount, 0, SaveData::kMaxCoins);
    SaveData::Coins(static_cast<int>(total));
}

void MainMenu::OpenScene(int sceneIndex) {
    SoundController::PlayButtonSound();
    startRoutine(SaveFlow(sceneIndex));
}

void MainMenu::ModeSelectEvent(const std::string& eventString) {
    if (auto* a = OrvoAnalysisManager::Instance.get()) a->CustomEvent(eventString);
}

engine::Routine MainMenu::SaveFlow(int sceneIndex) {
    return RunSaveFlow({"Loading_Mrec", &OrvoRemoteConfig::Inter_mod_slct, "Inter_mod_slct", LoadingPanel,
                        loadingAnimator, blackscrene, nullptr, [this, sceneIndex]() -> engine::Routine {
                            setShown(blackscrene, false);
                            AdsManager::HideMrec();
                            // A bad index is logged by the scene manager; the menu stays.
                            (void)world().scenes().loadScene(sceneIndex);
                            // The loading panel covers the menu for 3 more seconds after the load
                            // is requested. Hiding it afterwards matters when the load fails,
                            // since the player is then still in this menu.
                            co_await engine::WaitForSeconds(kAfterLoadSeconds);
                            setShown(LoadingPanel, false);
                        }});
}

}  // namespace parkour
