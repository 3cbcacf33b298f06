#pragma once
// The in-game rating prompt. After 60 s of play on a fresh install, then
// every Rate_us_popup seconds of play (game time, counted only while neither
// the prompt nor its thank-you panel shows), it shows a row of stars. One to
// three stars thank the player and ask again later; four or five record the
// rating ("RateUsPopup_IsRated"), start the in-app review and remove the
// prompt for good (it removes itself at once in later scenes).
//
// Scene fields: rateUsBG (dimmed background), rateUsPanel (the stars),
// thankYouPanel, stars (the filled-star images, first star first). The
// scene's close button must hide thankYouPanel and rateUsBG for the count to
// go on.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

namespace parkour {

class RateUsPopup : public engine::Component {
public:
    static constexpr const char* kIsRatedKey = "RateUsPopup_IsRated";
    static constexpr const char* kFirstTimeKey = "IsFirstTimeRateUsDisplayed";
    static constexpr double kFirstDisplaySeconds = 60;

    engine::Handle<engine::GameObject> rateUsBG;
    engine::Handle<engine::GameObject> rateUsPanel;
    engine::Handle<engine::GameObject> thankYouPanel;
    std::vector<engine::Handle<engine::GameObject>> stars;
    float timerCount = 0;

    static bool IsRated();
    static void IsRated(bool rated);
    static bool IsFirstTimeRateUsDisplayed();
    static void IsFirstTimeRateUsDisplayed(bool shown);

    void awake() override;
    void update() override;

    // A star's button, with the star's 0-based index.
    void StarClick(int index);
    void ShowRateUI();

private:
    engine::Routine Delay(int index);
    static void sendEvent(const std::string& name);
};

}  // namespace parkour
