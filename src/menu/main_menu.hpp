#pragma once
// The main-menu panel's logic: the coin counter, the mode-selection events,
// and the step from a chosen mode into its level scene (a save flow whose
// finish loads the level; the flow ends with the menu scene).
//
// Scene fields: coinsText, LoadingPanel, loadingAnimator, blackscrene.

#include "engine/animation/animator.hpp"
#include "menu/save_flow.hpp"

namespace engine {
class Text;
}

namespace parkour {

class MainMenu : public SaveFlowScreen {
public:
    static constexpr double kAfterLoadSeconds = 3;

    engine::Handle<engine::Text> coinsText;
    engine::Handle<engine::GameObject> LoadingPanel;
    engine::Handle<engine::Animator> loadingAnimator;
    engine::Handle<engine::GameObject> blackscrene;

    void start() override;

    // The counter shows the stored balance (within its ceiling).
    void UpdateCoins();
    // A mode's button, with the level scene's build index.
    void OpenScene(int sceneIndex);
    void ModeSelectEvent(const std::string& eventString);

    // Adds to the stored balance, clamped to 0 .. SaveData::kMaxCoins without overflowing.
    static void AddCoins(long long amount);

private:
    engine::Routine SaveFlow(int sceneIndex);
};

}  // namespace parkour
