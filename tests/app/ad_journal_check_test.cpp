// The ad journal check on hand-written journals: a clean journal that walks
// close to every edge passes, and each broken rule is caught and named.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/ad_journal_check.hpp"

namespace app_test {
namespace {

using nlohmann::json;
using parkour::app::AdJournalCheck;
using parkour::app::AdJournalRules;

// A journal line at (frame, rt) of `kind` with `fields`.
json line(int frame, double rt, const char* kind, json fields = json::object()) {
    json l = {{"frame", frame}, {"t", rt}, {"rt", rt}, {"kind", kind}};
    l.update(fields);
    return l;
}
json req(int frame, double rt, const char* op, const char* format, const char* sdk = "mediation") {
    return line(frame, rt, "ad", {{"sdk", sdk}, {"op", op}, {"format", format}, {"placement", "P"}});
}
json ev(int frame, double rt, const char* format, const char* event, const char* sdk = "mediation") {
    return line(frame, rt, "ad_event", {{"sdk", sdk}, {"format", format}, {"event", event}});
}
json reward(int frame, double rt, const char* placement = "P") {
    return line(frame, rt, "reward", {{"placement", placement}});
}
json showCall(int frame, double rt, const char* method) {
    return line(frame, rt, "step", {{"index", 0}, {"action", "call"}, {"args", {{"component", "AdsManager"}, {"method", method}}}});
}
json resume(int frame, double rt) { return line(frame, rt, "run", {{"event", "resume"}, {"away", 1.0}}); }
json warning(int frame, double rt, const std::string& text) {
    return line(frame, rt, "log", {{"level", "warning"}, {"text", text}});
}
// The game's close guard giving up on an ad whose close never came.
json gaveUp(int frame, double rt, const char* who, const char* what, bool closed) {
    return warning(frame, rt, std::string(who) + ": the " + what + " ad never reported its close; after 10 s of play it counts as " +
                                  (closed ? "closed" : "failed to display"));
}

using Journal = std::vector<json>;

// Every journal starts with the run and the SDK ready at rt 0.
AdJournalCheck checked(const Journal& body, AdJournalRules rules = {}) {
    AdJournalCheck check(rules);
    check.feedJson(line(0, 0.0, "run", {{"event", "start"}, {"fps", 60}}));
    check.feedJson(ev(1, 0.0, "", "initialized"));
    for (const json& l : body) check.feedJson(l);
    check.settle();
    return check;
}

// A rewarded ad shown at `frame`/`rt`, watched to its reward and closed 30 s later.
Journal watchedRewarded(int frame, double rt) {
    return {req(frame, rt, "show", "rewarded"), ev(frame + 1, rt, "rewarded", "displayed"),
            ev(frame + 2, rt + 30, "rewarded", "reward"), ev(frame + 2, rt + 30, "rewarded", "hidden"),
            reward(frame + 2, rt + 30), req(frame + 2, rt + 30, "load", "rewarded")};
}

Journal operator+(Journal a, const Journal& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(AdJournalCheck, ACleanJournalAtTheEdgesPasses) {
    Journal j = {
        // Loads, an interstitial closed at 20 and the next exactly 10 s later.
        req(10, 1.0, "load", "interstitial"), ev(11, 1.5, "interstitial", "loaded"),
        req(12, 5.0, "show", "interstitial"), ev(13, 5.0, "interstitial", "displayed"),
        ev(14, 20.0, "interstitial", "hidden"), req(14, 20.0, "load", "interstitial"),
        ev(15, 20.5, "interstitial", "loaded"), req(16, 30.0, "show", "interstitial"),
        ev(17, 30.0, "interstitial", "hidden"), req(17, 30.0, "load", "interstitial"),
        ev(18, 30.5, "interstitial", "load_failed"),
        // Retries 2 and 4 s after the first and second failures (a delayed
        // call counts the frame that scheduled it: up to a frame early)...
        req(19, 32.49, "load", "interstitial"), ev(20, 33.0, "interstitial", "load_failed"),
        req(21, 37.0, "load", "interstitial"), ev(22, 37.5, "interstitial", "load_failed"),
        // ... and a show request that loads at once, its step line after the load.
        req(23, 38.0, "load", "interstitial"), showCall(23, 38.0, "ShowInterstitilAd"),
        ev(24, 38.5, "interstitial", "loaded"),
        // The retry the third failure scheduled still fires, with the ad loaded.
        req(25, 45.5, "load", "interstitial"), ev(26, 46.0, "interstitial", "loaded"),
        // A rewarded load that never answers may be repeated 60 s on.
        req(30, 100.0, "load", "rewarded"), req(31, 160.0, "load", "rewarded"), ev(32, 160.5, "rewarded", "loaded"),
        // A retry held up by a background is overtaken by a show request's
        // load and a second failure, then comes after all.
        req(33, 170.0, "load", "rewarded"), ev(34, 170.5, "rewarded", "load_failed"),
        req(35, 180.0, "load", "rewarded"), showCall(35, 180.0, "ShowRewardedAd"),
        ev(36, 180.5, "rewarded", "load_failed"), req(37, 181.0, "load", "rewarded"), ev(38, 181.5, "rewarded", "loaded")};
    j = j + watchedRewarded(40, 200.0);
    j = j + Journal{
                // A rewarded close caps interstitials but not app-open ads; the
                // next resume after the ad may show one.
                resume(50, 231.0), req(50, 231.0, "show", "app_open"), ev(51, 231.0, "app_open", "displayed"),
                // An app-open close without its reload caps nothing.
                ev(52, 240.0, "app_open", "hidden"), req(53, 241.0, "show", "interstitial"),
                ev(54, 241.0, "interstitial", "display_failed"), req(54, 241.0, "load", "interstitial"),
                // The SDK's duplicate reward callbacks still pay once.
                req(60, 300.0, "show", "rewarded"), ev(61, 300.0, "rewarded", "reward"),
                ev(61, 300.0, "rewarded", "reward"), ev(61, 300.0, "rewarded", "hidden"), reward(61, 300.0),
                ev(61, 300.0, "rewarded", "hidden")};
    AdJournalCheck c = checked(j);
    EXPECT_TRUE(c.clean()) << c.first()->describe();
}

// The game giving up on an ad whose close never came counts as that close
// (or, for one that never came on screen, as its failure), and a background
// step's return after an ad closed is a return of its own.
TEST(AdJournalCheck, TheGamesGiveUpOnALostCloseAndALaterReturnAreNoBreaks) {
    const Journal j = {
        // A rewarded ad that granted its reward and lost its hidden: the
        // guard's close pays it and reloads; the next return may show an app-open.
        req(5, 3.0, "show", "rewarded"), showCall(5, 3.0, "ShowRewardedAd"), ev(6, 3.0, "rewarded", "displayed"),
        ev(7, 20.0, "rewarded", "reward"), gaveUp(600, 30.0, "AdController", "rewarded", true), reward(600, 30.0), req(600, 30.0, "load", "rewarded"),
        resume(700, 40.0), req(700, 40.0, "show", "app_open"),
        // A network app-open that lost its closed, given up; the interstitial
        // that never came on screen, given up as failed, caps nothing.
        ev(701, 40.0, "app_open", "hidden"), req(710, 60.0, "show", "app_open", "network"),
        ev(711, 60.0, "app_open", "opened", "network"), gaveUp(1300, 75.0, "OrvoAdmob", "app-open", true),
        req(1301, 80.0, "show", "interstitial"), gaveUp(1900, 90.0, "AdController", "interstitial", false),
        req(1900, 90.0, "load", "interstitial"), ev(1901, 90.5, "interstitial", "loaded"),
        req(1902, 91.0, "show", "interstitial"),
        // Its close, then a home press in that same frame: that return's app-open is not the ad's.
        ev(1903, 100.0, "interstitial", "hidden"), resume(1903, 105.0), req(1903, 105.0, "show", "app_open")};
    AdJournalRules rules;
    rules.cappingSeconds = 0;
    AdJournalCheck c = checked(j, rules);
    EXPECT_TRUE(c.clean()) << c.first()->describe();

    // A give-up pays only what the ad granted.
    AdJournalCheck unpaid = checked({req(5, 3.0, "show", "rewarded"), gaveUp(600, 13.0, "AdController", "rewarded", true),
                                     reward(600, 13.0)});
    ASSERT_FALSE(unpaid.clean());
    EXPECT_EQ(unpaid.first()->rule, "reward");
}

struct Broken {
    const char* name;
    Journal journal;
    const char* rule;
    const char* seen;  // part of the message
};

TEST(AdJournalCheck, EachBrokenRuleIsNamedAtItsLine) {
    const Broken cases[] = {
        {"a reward with no ad", {reward(5, 3.0)}, "reward", "without a mediation rewarded ad"},
        {"a reward before the ad closed",
         {req(5, 3.0, "show", "rewarded"), ev(6, 1.0, "rewarded", "reward"), reward(6, 1.0)},
         "reward", "without"},
        {"a reward for an ad closed early",
         {req(5, 3.0, "show", "rewarded"), ev(6, 9.0, "rewarded", "hidden"), reward(6, 9.0)},
         "reward", "without"},
        {"two rewards for a duplicate close",
         watchedRewarded(5, 3.0) + Journal{ev(7, 33.0, "rewarded", "hidden"), reward(7, 33.0)},
         "reward", "a second reward"},
        {"a reward for another placement",
         {req(5, 3.0, "show", "rewarded"), ev(6, 9.0, "rewarded", "reward"), ev(6, 9.0, "rewarded", "hidden"),
          reward(6, 9.0, "Rwd_other")},
         "reward", "\"Rwd_other\""},
        {"a reward a scenario's rewarded ad granted, never paid",
         {req(5, 3.0, "show", "rewarded"), showCall(5, 3.0, "ShowRewardedAd"), ev(6, 3.0, "rewarded", "displayed"),
          ev(7, 9.0, "rewarded", "reward"), ev(7, 9.0, "rewarded", "hidden")},
         "reward_lost", "granted its reward and closed, and no reward came"},
        {"an interstitial inside capping after an interstitial",
         {req(5, 1.0, "show", "interstitial"), ev(6, 20.0, "interstitial", "hidden"),
          req(7, 29.9, "show", "interstitial")},
         "capping", "after the interstitial close"},
        {"an interstitial inside capping after a rewarded ad",
         watchedRewarded(5, 3.0) + Journal{req(9, 35.0, "show", "interstitial")}, "capping",
         "after the rewarded close"},
        {"an app-open inside capping after an interstitial",
         {req(5, 1.0, "show", "interstitial"), ev(6, 20.0, "interstitial", "hidden"), resume(8, 25.0),
          req(8, 25.0, "show", "app_open")},
         "capping", "app_open shown 5 s after the interstitial close"},
        {"an interstitial after an app-open close that reloaded",
         {req(5, 1.0, "show", "app_open"), ev(6, 20.0, "app_open", "hidden"), req(6, 20.0, "load", "app_open"),
          req(7, 22.0, "show", "interstitial")},
         "capping", "after the app_open close"},
        {"an app-open on the return from an interstitial",
         {req(5, 1.0, "show", "interstitial"), ev(6, 1.0, "interstitial", "displayed"), req(6, 9.0, "show", "app_open")},
         "app_open_on_return", "return from the mediation interstitial"},
        {"a network app-open in the frame the rewarded ad closed",
         {req(5, 3.0, "show", "rewarded"), ev(6, 9.0, "rewarded", "hidden"),
          req(6, 9.0, "show", "app_open", "network")},
         "app_open_on_return", "network app-open"},
        {"a rewarded ad inside its spacing",
         watchedRewarded(5, 3.0) + Journal{req(9, 34.0, "show", "rewarded")}, "spacing", "the spacing is 2 s"},
        {"a second load in flight",
         {req(5, 1.0, "load", "interstitial"), req(6, 2.0, "load", "interstitial")}, "load_in_flight",
         "has not been answered"},
        {"a rewarded load repeated before its reset",
         {req(5, 1.0, "load", "rewarded"), req(6, 59.0, "load", "rewarded")}, "load_in_flight", "rewarded load"},
        {"a retry too soon",
         {req(5, 1.0, "load", "app_open"), ev(6, 1.5, "app_open", "load_failed"), req(7, 3.0, "load", "app_open")},
         "retry", "retry waits 2 s"},
        {"a retry shorter than the 64 s cap",
         {req(5, 1.0, "load", "interstitial"), ev(6, 1.0, "interstitial", "load_failed"),
          req(7, 3.0, "load", "interstitial"), ev(8, 3.0, "interstitial", "load_failed"),
          req(9, 7.0, "load", "interstitial"), ev(10, 7.0, "interstitial", "load_failed"),
          req(11, 15.0, "load", "interstitial"), ev(12, 15.0, "interstitial", "load_failed"),
          req(13, 31.0, "load", "interstitial"), ev(14, 31.0, "interstitial", "load_failed"),
          req(15, 63.0, "load", "interstitial"), ev(16, 63.0, "interstitial", "load_failed"),
          req(17, 127.0, "load", "interstitial"), ev(18, 127.0, "interstitial", "load_failed"),
          req(19, 190.0, "load", "interstitial")},
         "retry", "after failed load 7 in a row; the retry waits 64 s"},
    };
    for (const Broken& b : cases) {
        SCOPED_TRACE(b.name);
        AdJournalCheck c = checked(b.journal);
        ASSERT_FALSE(c.clean());
        EXPECT_EQ(c.first()->rule, b.rule);
        EXPECT_NE(c.first()->what.find(b.seen), std::string::npos) << c.first()->describe();
        EXPECT_EQ(c.first()->frame, b.journal.back().at("frame").get<int>()) << c.first()->describe();
    }
}

TEST(AdJournalCheck, RulesComeFromTheParametersElseTheRunsRemoteValues) {
    const Journal early = {req(5, 1.0, "show", "interstitial"), ev(6, 20.0, "interstitial", "hidden"),
                           req(7, 26.0, "show", "interstitial")};
    EXPECT_FALSE(checked(early).clean());
    AdJournalRules five;
    five.cappingSeconds = 5;
    EXPECT_TRUE(checked(early, five).clean());
    const json values = line(2, 0.0, "remote_config", {{"event", "values"}, {"values", {{"adDelayTime_sdk", 30}}}});
    Journal remote = Journal{values} + early;
    remote.back() = req(7, 45.0, "show", "interstitial");
    AdJournalCheck c = checked(remote);
    ASSERT_FALSE(c.clean());
    EXPECT_NE(c.first()->what.find("the capping interval is 30 s"), std::string::npos) << c.first()->describe();
}

TEST(AdJournalCheck, TheRetryDelayGrowsByTheBaseUpToTheCapForAnyRunOfFailures) {
    struct Case {
        double base, cap;
        int failures;
        double delay;
    };
    for (const Case& c : {
             Case{2, 64, 0, 0}, Case{2, 64, 1, 2}, Case{2, 64, 5, 32}, Case{2, 64, 6, 64}, Case{2, 64, 200000, 64},
             Case{3, 64, 4, 64}, Case{1.5, 100, 2, 2.25}, Case{2, 0.5, 3, 0.5},
             // A base of 1 never reaches the cap: a run of failures this long
             // once took one step per failure.
             Case{1, 64, 2147483647, 1},
         }) {
        SCOPED_TRACE(testing::Message() << c.base << "^" << c.failures << " capped at " << c.cap);
        AdJournalRules rules;
        rules.retryBase = c.base;
        rules.retryCap = c.cap;
        EXPECT_DOUBLE_EQ(rules.retryDelay(c.failures), c.delay);
    }
}

}  // namespace
}  // namespace app_test
