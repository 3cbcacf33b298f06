#pragma once
// The timed step every menu screen takes to the next panel: the loading panel
// with its MREC, one second, the black overlay, an interstitial when the
// screen's remote flag is on (waited for up to 8 s of real time, the loading
// animation frozen meanwhile), five seconds, then the screen's own finish.
// Waits count game time except the interstitial's give-up, which counts the
// real frame time, so it runs out even while the game's time scale is 0.
//
// Each screen class derives from SaveFlowScreen for its interstitialFinished
// flag and its OnInterstitialClosed handler (the mediation SDK's
// interstitial-hidden event, subscribed only while a wait runs).

#include <functional>
#include <string>

#include "engine/animation/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/sdk/mediation/mediation_types.hpp"

namespace parkour {

struct SaveFlowPlan {
    std::string mrec;                 // the loading panel's MREC placement
    const bool* flag = nullptr;       // the remote flag, read when the flow gets there
    std::string interstitial;         // the interstitial's placement
    engine::Handle<engine::GameObject> loadingPanel;
    engine::Handle<engine::Animator> loadingAnimator;  // optional
    engine::Handle<engine::GameObject> blackOverlay;
    std::function<void()> extraAtStart;                // with the loading panel
    std::function<engine::Routine()> finish;           // the screen's finish steps
};

class SaveFlowScreen : public engine::Component {
public:
    static constexpr double kLoadingSeconds = 1;
    static constexpr double kAfterAdSeconds = 5;
    static constexpr double kInterstitialGiveUp = 8;

    bool interstitialFinished = false;

    void OnInterstitialClosed(const std::string& adUnitId, const engine::sdk::mediation::AdInfo& adInfo);
    engine::Routine WaitForInterstitial(std::string placement);

protected:
    engine::Routine RunSaveFlow(SaveFlowPlan plan);
};

// Shows or hides an object the scene may have left unset.
void setShown(const engine::Handle<engine::GameObject>& object, bool shown);

}  // namespace parkour
