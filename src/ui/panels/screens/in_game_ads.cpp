/*
 * Runs the ad break as a repeating cycle. CheckScenerio starts the Scenerio routine, which waits,
 * freezes the game, shows the overlay and ends in ActiveAdBreakPanel. The game then stays frozen
 * until ShowTimerInterstitial or ResetTimer sets the time scale back to 1 and starts the next
 * interval.
 */
#include "ui/panels/screens/in_game_ads.hpp"

#include "ads/layer/ads_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "engine/core/logger.hpp"
#include "engine/core/runtime.hpp"
#include "ui/panels/panel_manager.hpp"

namespace parkour {

namespace {

// Null when there is no facade or it has no overlay, so callers check the result.
engine::GameObject* facadeOverlay() {
    AdsManager* facade = AdsManager::instance.get();
    return facade ? facade->adBreakPanel.get() : nullptr;
}

}  // namespace

void InGameAds::awake() {
    if (!instance) instance = this;
}

void InGameAds::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void InGameAds::start() {
    // The break and its overlay wait for their own control: back must not
    // reach the panels (or the pause) under them.
    if (PanelManager* manager = PanelManager::instance.get()) {
        manager->HoldBack(adBreakPanel.get());
        manager->HoldBack(facadeOverlay());
    }
    CheckScenerio();
    AdsManager::ShowBanner();
}

void InGameAds::stopTimer() {
    // A copy: stopping clears the handle it is given, and ours stays set.
    engine::RoutineHandle h = timerCoroutine;
    stopRoutine(h);
    // Stopped during the overlay: nothing else would hide it.
    if (overlayShown_) {
        overlayShown_ = false;
        if (engine::GameObject* overlay = facadeOverlay()) overlay->setActive(false);
    }
}

void InGameAds::CheckScenerio() {
    if (OrvoRemoteConfig::Inter_timer_ad <= 0) return;
    // The handle stays set after a finished run, so this branch is also taken when a new round
    // follows a completed break.
    if (timerCoroutine) {
        stopTimer();
        runtime().logger().log("Timer Stop");
    }
    // The interval is read once per start: with 30, the freeze comes after 30 s of game time and
    // the break screen 1.2 s later.
    timerCoroutine = startRoutine(Scenerio(OrvoRemoteConfig::Inter_timer_ad));
}

engine::Routine InGameAds::Scenerio(int time) {
    co_await engine::WaitForSeconds(time);
    runtime().time().setTimeScale(0);
    if (engine::GameObject* overlay = facadeOverlay()) {
        overlay->setActive(true);
        overlayShown_ = true;
    }
    // Must be real time, since a game-time wait would not end at time scale 0.
    co_await engine::WaitForSecondsRealtime(kOverlaySeconds);
    if (overlayShown_) {
        overlayShown_ = false;
        if (engine::GameObject* overlay = facadeOverlay()) overlay->setActive(false);
    }
    ActiveAdBreakPanel();
}

void InGameAds::ActiveAdBreakPanel() {
    if (engine::GameObject* panel = adBreakPanel.get()) panel->setActive(true);
    AdsManager::ShowMrec("mrec_adBreak");
    if (engine::RectTransform* ui = adBreakUI.get()) {
        ui->setAnchorMin({0.0f, 0.0f});
        ui->setAnchorMax({1.0f, 1.0f});
    }
    runtime().time().setTimeScale(0);
}

void InGameAds::ShowTimerInterstitial() {
    runtime().time().setTimeScale(1);
    AdsManager::ShowInterstitilAd("Intr_timer_ad", true);
    AdsManager::HideMrec();
    AdsManager::ShowBanner();
    if (engine::GameObject* panel = adBreakPanel.get()) panel->setActive(false);
    CheckScenerio();
}

void InGameAds::ResetTimer() {
    runtime().time().setTimeScale(1);
    // Stopped here as well because CheckScenerio returns early when breaks are off, which would
    // leave the old timer running.
    if (timerCoroutine) stopTimer();
    runtime().logger().log("starting timer from begain");
    CheckScenerio();
}

}  // namespace parkour
