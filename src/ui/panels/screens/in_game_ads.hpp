#pragma once
// The level's timed ad break. Every Inter_timer_ad seconds of play (game
// time: time spent frozen does not count; 0 or less switches breaks off) it
// freezes the game, shows the ads facade's short overlay for 1.2 s of real
// time, then this level's break screen with the "mrec_adBreak" MREC, and
// stays frozen there until the screen's control calls ShowTimerInterstitial,
// which unfreezes, asks for the "Intr_timer_ad" interstitial (with the
// facade's own overlay) and starts the next interval. Closing the
// checkpoint panel restarts the interval (ResetTimer).
//
// One per level scene; the first live one is `instance`. Scene fields:
// adBreakPanel (the break screen) and adBreakUI (its content rectangle,
// stretched over its parent when shown). The break screen's control must be
// usable while the game is frozen.

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/static_state.hpp"
#include "engine/ui/rect_transform.hpp"

namespace parkour {

class InGameAds : public engine::Component {
public:
    static constexpr double kOverlaySeconds = 1.2;
    static inline engine::Handle<InGameAds> instance;

    // The interval timer last started; left set after it finished, as a
    // record that one ran.
    engine::RoutineHandle timerCoroutine;
    engine::Handle<engine::GameObject> adBreakPanel;
    engine::Handle<engine::RectTransform> adBreakUI;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // (Re)starts the interval when timed breaks are on.
    void CheckScenerio();
    // Ends the break: bound to the break screen's control.
    void ShowTimerInterstitial();
    // Unfreezes and restarts the interval from zero.
    void ResetTimer();

private:
    engine::Routine Scenerio(int time);
    void ActiveAdBreakPanel();
    void stopTimer();
    bool overlayShown_ = false;  // this timer turned the facade's overlay on
    PARKOUR_STATICS(InGameAds, instance);
};

}  // namespace parkour
