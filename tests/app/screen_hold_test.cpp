// A full-screen ad or a native dialog holds the phone's screen: the player's
// taps, drags and keys go to it, not to the game under it, in the window as in
// a scenario. A touch step under one fails (exit 5) naming what holds the
// screen; the back key goes to a dialog; one that comes up over a thumb on
// the stick cancels that touch, as the window does.

#include "run_fixture.hpp"
#include "yard_scene.hpp"

namespace app_test {
namespace {

// The yard of the character tests with a probe in it.
const std::string kYardWithProbe = yardScene(R"({"name": "Logic", "components": [{"type": "Probe"}]})");

// An interstitial that stays up until it is closed.
constexpr const char* kLongAds = R"("ads": {"mediation": {"interstitial": {"show_seconds": 60}}})";
constexpr const char* kShowAd = R"({"call": {"component": "Probe", "method": "ShowAd"}}, {"run": 0.1})";
constexpr const char* kAlert = R"({"call": {"component": "Probe", "method": "Alert", "args": ["Probe alert"]}}, {"run": 0.1})";

constexpr const char* kAdHolds = R"(the full-screen interstitial ad (mediation, placement "Probe_break") holds the screen)";
constexpr const char* kAlertHolds = R"(the alert dialog "Probe alert" (buttons "OK") holds the screen)";

TEST_F(HeadlessRunTest, ATouchStepUnderAnAdOrADialogFailsSayingWhatHoldsTheScreen) {
    writeFile(root() / "scenes" / "second.json", kYardWithProbe);
    struct Case {
        const char* name;
        std::string steps;  // what comes before the touch, then the touch
        const char* says;
        const char* holder;
    };
    const std::string toYard = R"({"load": "Second"}, )";
    const Case cases[] = {
        {"click_under_ad", std::string(kShowAd) + R"(, {"click": "Canvas/Play"})", R"(step 2 ("click"): cannot tap "Canvas/Play")", kAdHolds},
        {"click_under_alert", std::string(kAlert) + R"(, {"click": "Canvas/Play"})", "cannot tap", kAlertHolds},
        {"type_under_alert", std::string(kAlert) + R"(, {"type": {"object": "Canvas/Name", "text": "Ann"}})",
         R"(cannot type into "Canvas/Name")", kAlertHolds},
        {"jump_under_alert", std::string(kAlert) + R"(, {"jump": true})", "cannot press jump", kAlertHolds},
        {"orbit_under_ad", std::string(kShowAd) + R"(, {"orbit": {"x": 10, "y": 0}})", "cannot turn the camera", kAdHolds},
        {"back_under_ad", std::string(kShowAd) + R"(, {"back": true})", "cannot press back", kAdHolds},
        {"back_on_an_alert", std::string(kAlert) + R"(, {"back": true})",
         R"(cannot press back: the alert dialog "Probe alert" (buttons "OK") cannot be cancelled)", "{\"dialog\": BUTTON}"},
        {"move_under_ad", toYard + kShowAd + R"(, {"move": {"x": 0, "y": 1}, "seconds": 1})", "cannot hold the stick", kAdHolds},
        // The alert comes midway through a hold; the other thumb's next tap lands on it.
        {"jump_at_under_alert_midway",
         toYard + R"({"call": {"component": "Probe", "method": "AlertIn", "args": [0.5]}},
                     {"move": {"x": 0, "y": 1}, "seconds": 2, "jump_at": [0.2, 1]})",
         "cannot tap jump at 1 s into the hold", kAlertHolds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = run(std::string("{") + kLongAds + R"(, "steps": [)" + c.steps + "]}");
        EXPECT_EQ(r.outcome.exitCode, 5) << r.outcome.message;
        EXPECT_NE(r.outcome.message.find(c.says), std::string::npos) << r.outcome.message;
        EXPECT_NE(r.outcome.message.find(c.holder), std::string::npos) << r.outcome.message;
    }
}

TEST_F(HeadlessRunTest, PastAnAdOrADialogTheGameTakesTouchesAgainAndAHeldStickWasLetGo) {
    // Closed, or cancelled with the back key, and the tap reaches the menu.
    for (const std::string& way : {std::string(kShowAd) + R"(, {"ad": "close"})",
                                  std::string(R"({"call": {"component": "Probe", "method": "Confirm", "args": ["Sure?"]}},
                                                 {"run": 0.1}, {"back": true})")}) {
        SCOPED_TRACE(way);
        auto r = run(std::string("{") + kLongAds + R"(, "steps": [)" + way +
                     R"(, {"click": "Canvas/Play"}, {"expect": {"active": "Canvas/Panel"}}]})");
        EXPECT_EQ(r.outcome.exitCode, 0) << r.outcome.message;
    }

    // An ad that comes up while the thumb holds the stick cancels the touch,
    // as in the window: the player stands once it has closed by itself, until
    // the next hold presses again.
    writeFile(root() / "scenes" / "second.json", kYardWithProbe);
    auto r = run(R"({"ads": {"mediation": {"interstitial": {"show_seconds": 0.5}}}, "steps": [
        {"load": "Second"}, {"call": {"component": "Probe", "method": "ShowAd"}},
        {"move": {"x": 0, "y": 1}, "seconds": 2}, {"dump": "scene"},
        {"move": {"x": 0, "y": 1}, "seconds": 1}, {"dump": "scene"}]})");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.outcome.message;
    EXPECT_FALSE(linesOf(r.outcome, "ad_event").empty()) << "the ad showed during the hold";
    const auto dumps = linesOf(r.outcome, "dump");
    ASSERT_EQ(dumps.size(), 2u);
    auto playerZ = [](const engine::ojson& dump) {
        for (const auto& o : dump["snapshot"])
            if (o["path"] == "Player") return o["position"][2].get<double>();
        return -1.0;
    };
    EXPECT_LT(playerZ(dumps[0]), 1.5) << "ran on after the ad with no thumb down";
    EXPECT_GT(playerZ(dumps[1]) - playerZ(dumps[0]), 3.0) << "the next hold moves the player again";
}

}  // namespace
}  // namespace app_test
