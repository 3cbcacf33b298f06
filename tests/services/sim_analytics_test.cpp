// The simulated analytics service writes each event to the journal and the
// events file, and keeps going when the file cannot be written.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/sdk/sdk_services.hpp"
#include "services/service_world.hpp"
#include "sim/sim_analytics.hpp"
#include "support/temp_dir.hpp"

namespace {

using test_support::ServiceWorld;

TEST(SimAnalytics, EventsGoToTheJournalAndTheEventsFile) {
    test_support::TempDir tmp;
    {
        // The inner block destroys the service world before the file is read back, so the checks
        // below see what is left on disk once the service is gone.
        ServiceWorld s(tmp / "events.jsonl");
        s.w.sdk().analytics->logEvent("Session_1_Minutes");
        s.w.sdk().analytics->logEvent("ad_impression", {{"value", 0.25}, {"currency", std::string("USD")}});
        s.w.sdk().engineAnalytics->customEvent("Ads_Analysis", {{"1.0.0", std::string("ad_banner")}});
        // Both services journal under this one kind and in call order, so the "service" field is
        // what tells the custom event from the other two.
        auto events = s.kind("analytics");
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events[1]["service"], "analytics");
        EXPECT_EQ(events[1]["params"], (engine::ojson{{"value", 0.25}, {"currency", "USD"}}));
        EXPECT_EQ(events[2]["service"], "engine");
        // An event logged without parameters still carries an empty object, not null or a missing
        // key.
        EXPECT_EQ(events[0]["params"], engine::ojson::object());
    }
    std::string text = test_support::readFile(tmp / "events.jsonl");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    EXPECT_NE(text.find(R"("name":"Ads_Analysis")"), std::string::npos);
}

TEST(SimAnalytics, AnEventAfterATornLineStartsALineOfItsOwn) {
    // The last run's write was cut short (a full disk): its line has no end.
    struct Case {
        const char* before;
        const char* after;  // the file once one event is appended
        bool warned;
    };
    // Compared byte for byte below, so the key order, the 0.0 and the closing newline all count.
    const char* ev = R"({"rt":0.0,"service":"analytics","name":"e","params":{}})" "\n";
    for (const Case& c : {
             Case{R"({"rt":1.0,"service":"analytics","na)", "torn", true},
             Case{"{\"rt\":1.0}\n", "whole", false},
             Case{"", "empty", false},
         }) {
        SCOPED_TRACE(c.after);
        test_support::TempDir tmp;
        test_support::writeFile(tmp / "events.jsonl", c.before);
        {
            ServiceWorld s(tmp / "events.jsonl");
            s.w.sdk().analytics->logEvent("e");
            // The second event shows that the mend happens once: it adds no further newline and no
            // second warning.
            s.w.sdk().analytics->logEvent("e");
            EXPECT_EQ(std::count_if(s.logs.begin(), s.logs.end(),
                                    [](auto& l) { return l.find("ended in a torn line") != std::string::npos; }),
                      c.warned ? 1 : 0);
        }
        const std::string text = test_support::readFile(tmp / "events.jsonl");
        // The torn fragment is kept and closed with a newline, giving fragment, "\n", event,
        // event. The whole and empty files get just the two events, with no blank line in front.
        EXPECT_EQ(text, std::string(c.before) + (c.warned ? "\n" : "") + ev + ev);
    }
}

TEST(SimAnalytics, AnUnwritableEventsFileIsReportedOnceAndTheJournalGoesOn) {
    test_support::TempDir tmp;
    test_support::writeFile(tmp / "not_a_folder", "x");  // works for root too, unlike a read-only folder
    // The parent in this path is a regular file, so nothing can be created beneath it.
    ServiceWorld s(tmp / "not_a_folder" / "events.jsonl");
    s.w.sdk().analytics->logEvent("a");
    s.w.sdk().analytics->logEvent("b");
    EXPECT_EQ(s.kind("analytics").size(), 2u);
    // Two events fail to reach the file but one warning is logged, while both are in the journal.
    EXPECT_EQ(std::count_if(s.logs.begin(), s.logs.end(),
                            [](auto& l) { return l.find("cannot be written") != std::string::npos; }),
              1);
}

TEST(SimAnalytics, TheDependencyCheckAnswersAfterItsLatencyOrThrows) {
    ServiceWorld s;
    s.analytics = {{"dependencies", "unavailable"}, {"latency", 1.0}};
    auto t = s.w.sdk().analytics->checkAndFixDependenciesAsync();
    // With a latency of 1.0, 0.95 is just short of the answer; the next 0.1 brings the total to
    // 1.05, just past it.
    s.run(0.95);
    EXPECT_FALSE(t.isCompleted());
    s.run(0.1);
    ASSERT_TRUE(t.isCompleted());
    EXPECT_EQ(t.result(), engine::sdk::DependencyStatus::UnavailableMissing);
    // The settings are read anew at each check, so this takes effect on the same world. The
    // exception leaves the call itself and does not arrive as a faulted task.
    s.analytics = {{"dependencies", "throw"}};
    EXPECT_THROW(s.w.sdk().analytics->checkAndFixDependenciesAsync(), std::runtime_error);
}

}  // namespace
