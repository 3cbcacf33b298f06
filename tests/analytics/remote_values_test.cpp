// Reading remote values into fields by their type, the twenty keys and the
// log switch.
#include "analytics/orvo_remote_config.hpp"
#include "game_fixture.hpp"

namespace analytics_test {
namespace {

using parkour::OrvoAnalysisManager;
using parkour::OrvoRemoteConfig;

// GoogleTest builds a new fixture for each test, so the GameWorld base resets the statics between
// them.
struct Values : GameWorld, ::testing::Test {
    // Fetches and activates `values` so FetchValue sees them.
    void deliver(const nlohmann::json& values) {
        remoteConfig = {{"values", values}, {"latency", 0}};
        // The SDK is driven directly, without a manager, so no start-up flow reads the values
        // first. Fetched values become readable only once activated, hence the two calls, each
        // followed by a few frames to finish in.
        w.sdk().remoteConfig->fetchAsync(0);
        run(0.05);
        w.sdk().remoteConfig->activateAsync();
        run(0.05);
        // Cleared so that checks on the last line or on the number of lines see only what the test
        // itself causes.
        logs.clear();
    }
};

// A type FetchValue cannot read. Its field lets the test see that the very fallback passed in,
// with x at 3, comes back.
struct Unsupported {
    int x = 0;
};

TEST_F(Values, FetchValueReadsEachTypeAndKeepsTheCurrentValueWhenItCannot) {
    // Lists are delivered as text holding a JSON array. "badList" parses but holds numbers instead
    // of strings, while "notJson" does not parse at all.
    deliver({{"flag", "true"},
             {"notFlag", "maybe"},
             {"number", 45.7},
             {"negative", -2.9},
             {"huge", 1e20},
             {"word", "abc"},
             {"list", R"(["abc", "d"])"},
             {"badList", "[1, 2]"},
             {"notJson", "abc"}});
    EXPECT_TRUE(OrvoAnalysisManager::FetchValue("flag", false));
    EXPECT_EQ(logs.back(), "Remote Config key 'flag' found its value'True'.");
    EXPECT_EQ(OrvoAnalysisManager::FetchValue("notFlag", true), true);
    // The second argument is both the fallback and the choice of type: an int here turns 45.7 into
    // 45, while the log keeps the delivered 45.7.
    EXPECT_EQ(OrvoAnalysisManager::FetchValue("number", 60), 45);
    EXPECT_EQ(logs.back(), "Remote Config key 'number' found its value'45.7'.");
    // The fraction is cut towards zero, so -2.9 gives -2 and not -3.
    EXPECT_EQ(OrvoAnalysisManager::FetchValue("negative", 0), -2);
    // 1e20 does not fit an int, so the fallback stays instead of an overflowed number.
    EXPECT_EQ(OrvoAnalysisManager::FetchValue("huge", 7), 7);
    EXPECT_EQ(OrvoAnalysisManager::FetchValue("word", 7), 7) << "text where a number is wanted";
    EXPECT_EQ(OrvoAnalysisManager::FetchValue("word", std::string("x")), "abc");
    EXPECT_EQ(logs.back(), "Remote Config key 'word' found its value'abc'.");
    EXPECT_EQ(OrvoAnalysisManager::FetchValue("list", std::vector<std::string>{}), (std::vector<std::string>{"abc", "d"}));
    const std::vector<std::string> keep{"kept"};
    EXPECT_EQ(OrvoAnalysisManager::FetchValue("badList", keep), keep);
    EXPECT_EQ(OrvoAnalysisManager::FetchValue("notJson", keep), keep);
    EXPECT_EQ(OrvoAnalysisManager::FetchValue("missing", 5), 5);
    EXPECT_EQ(logs.back(), "Remote Config key 'missing' not found.");
    EXPECT_EQ(OrvoAnalysisManager::FetchValue("word", Unsupported{3}).x, 3);
    EXPECT_EQ(logs.back(), "Unsupported type requested for Remote Config value.");
    // A key that was delivered but cannot be read gets its own message, distinct from the "not
    // found" of an absent key.
    for (const char* key : {"notFlag", "huge", "badList", "notJson"})
        EXPECT_TRUE(logged(std::string("Remote Config key '") + key + "' has the value")) << key;
}

TEST_F(Values, NoDeliveredKeyLeavesAllTwentyDefaultsAndLogsOff) {
    deliver(nlohmann::json::object());
    OrvoRemoteConfig::FetchRemoteVariables();
    // One line for each key, so a key added to or dropped from FetchRemoteVariables changes this
    // count.
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(), [](auto& l) { return l.ends_with("' not found."); }), 20);
    EXPECT_EQ(OrvoRemoteConfig::Inter_timer_ad, 60);
    EXPECT_EQ(OrvoRemoteConfig::adDelayTime_sdk, 10);
    EXPECT_FALSE(OrvoRemoteConfig::use_admob_appOpen);
    EXPECT_EQ(w.logger().filter(), engine::LogLevel::Warning);
    auto values = kind("remote_config").back();
    EXPECT_EQ(values["event"], "values");
    // The journal entry lists the values in force, defaults included: twenty even though none was
    // delivered.
    EXPECT_EQ(values["values"].size(), 20u);
}

TEST_F(Values, DeliveredKeysAreCopiedAndAnUnreadableDeviceListStopsNothing) {
    setDevice({{"unique_id", "abc"}});
    // The unreadable list comes with three good values to show that its failure does not end the
    // read. The text "0" counts as false for a bool.
    deliver({{"deviceIds", "not a list"}, {"Inter_timer_ad", 45.7}, {"Intr_lvl_fail", false}, {"Im_all", "0"}});
    OrvoRemoteConfig::FetchRemoteVariables();
    EXPECT_TRUE(OrvoRemoteConfig::deviceIds.empty());
    EXPECT_EQ(OrvoRemoteConfig::Inter_timer_ad, 45);
    EXPECT_FALSE(OrvoRemoteConfig::Intr_lvl_fail);
    EXPECT_FALSE(OrvoRemoteConfig::Im_all);
    EXPECT_TRUE(OrvoRemoteConfig::Inter_home);
}

TEST_F(Values, TheLogSwitchOpensLoggingOnlyOnAListedDevice) {
    struct Case {
        const char* id;
        const char* list;
        engine::LogLevel filter;
        const char* line;
    };
    // The id must match an entry exactly, including case: "ABC" is not found in a list holding
    // "abc". The last row shows that a match need not be the first entry.
    const Case cases[] = {
        {"abc", R"(["abc"])", engine::LogLevel::Log, "Id Found Enabling All logs."},
        {"ABC", R"(["abc"])", engine::LogLevel::Warning, "Id not Found Disable All logs."},
        {"abc", R"(["x", "abc"])", engine::LogLevel::Log, "Id Found Enabling All logs."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        setDevice({{"unique_id", c.id}});
        // The rows share one world, so the filter goes back to Warning; a Log result then comes
        // from this row's read and not from an earlier one.
        w.logger().setFilter(engine::LogLevel::Warning);
        deliver({{"deviceIds", c.list}});
        OrvoRemoteConfig::FetchRemoteVariables();
        EXPECT_EQ(w.logger().filter(), c.filter);
        EXPECT_TRUE(logged(c.line));
    }
    // Each read replaces the list: only the last row's two entries remain, with nothing added up
    // from the rows before.
    EXPECT_EQ(OrvoRemoteConfig::deviceIds, (std::vector<std::string>{"x", "abc"}));
}

}  // namespace
}  // namespace analytics_test
