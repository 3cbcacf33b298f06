/*
 * Plays the wait between saving a choice and the next menu panel. RunSaveFlow shows the banner and
 * loading panel, pauses, covers the screen, may run an interstitial, pauses again and then awaits
 * the plan's closing step. That step has to hide what the flow put up, because the flow itself
 * does not.
 */
#include "menu/save_flow.hpp"

#include "ads/layer/ads_manager.hpp"
#include "engine/sdk/ad_common/ad_sdks.hpp"
#include "engine/sdk/mediation/mediation_sdk.hpp"
#include "engine/world/world.hpp"

namespace parkour {

void setShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (auto* o = object.get()) o->setActive(shown);
}

void SaveFlowScreen::OnInterstitialClosed(const std::string&, const engine::sdk::mediation::AdInfo&) {
    interstitialFinished = true;
}

engine::Routine SaveFlowScreen::WaitForInterstitial(std::string placement) {
    // Cleared first, so the close of an earlier ad cannot end this wait.
    interstitialFinished = false;
    if (!AdsManager::IsInterstitialAvailable()) co_return;
    engine::sdk::Subscription hidden;
    if (auto* sdk = world().adSdks().mediation.get()) {
        engine::sdk::mediation::AdCallbacks cb;
        // The callback holds a handle, not a raw pointer, so it does nothing once the screen is
        // gone.
        cb.onHidden = [self = engine::Handle<SaveFlowScreen>(this)](const std::string& unit,
                                                                     const engine::sdk::mediation::AdInfo& info) {
            if (auto* s = self.get()) s->OnInterstitialClosed(unit, info);
        };
        hidden = sdk->subscribe(engine::sdk::mediation::AdFormat::Interstitial, std::move(cb));
    }
    AdsManager::ShowInterstitilAd(placement, false);
    double timer = 0;
    // Unscaled time keeps the limit running when game time is stopped, so a close that is never
    // reported cannot hold the menu forever.
    while (!interstitialFinished && timer < kInterstitialGiveUp) {
        timer += world().time().unscaledDeltaTime();
        co_await engine::NextFrame{};
    }
    hidden.reset();
}

// The plan is taken by value and lives in the routine, which keeps the finish closure alive across
// the waits.
engine::Routine SaveFlowScreen::RunSaveFlow(SaveFlowPlan plan) {
    AdsManager::ShowMrec(plan.mrec);
    setShown(plan.loadingPanel, true);
    if (plan.extraAtStart) plan.extraAtStart();
    co_await engine::WaitForSeconds(kLoadingSeconds);
    setShown(plan.blackOverlay, true);
    // Read after the loading pause, so the flag's value at that moment decides.
    if (plan.flag && *plan.flag) {
        if (auto* a = plan.loadingAnimator.get()) a->speed = 0;
        co_await WaitForInterstitial(plan.interstitial);
        if (auto* a = plan.loadingAnimator.get()) a->speed = 1;
    }
    co_await engine::WaitForSeconds(kAfterAdSeconds);
    if (plan.finish) co_await plan.finish();
}

}  // namespace parkour
