// The notification permission's rhythm of starts.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/policy/ad_constants.hpp"
#include "android_world.hpp"
#include "game_run.hpp"
#include "engine/storage/prefs_store.hpp"
#include "platform/orvo_notification_permission.hpp"
#include "support/temp_dir.hpp"

namespace platform_test {
namespace {

using parkour::Orvo_NotificationPermission;

// Each start is a new world over the same preferences directory, so the count survives only
// through what was saved to disk, as between real launches.
TEST(NotificationPermission, AsksAtTheFirstAndEveryFifthStartOnAndroid13AndLater) {
    struct Case {
        const char* name;
        int sdk;
        const char* permission;
        int starts;
        int count;                 // "PremissionCount" afterwards
        std::vector<int> askedAt;  // the starts (from 1) that requested the permission
    };
    // The request is made when the count before the start is a multiple of five: 0, 5 and 10 give
    // starts 1, 6 and 11. A granted permission is still counted but never requested, and below
    // Android 13 nothing is counted.
    const Case cases[] = {
        {"Android 12", 32, "denied", 3, 0, {}},
        {"Android 13, refused", 33, "denied", 11, 11, {1, 6, 11}},
        {"Android 14, already granted", 34, "granted", 6, 6, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A directory per case makes the count begin again from nothing.
        test_support::TempDir dir;
        std::vector<int> asked;
        int hookCalls = 0;
        // The hook is static and captures locals by reference, so each case replaces it and it is
        // cleared after the last one.
        Orvo_NotificationPermission::beforeSystemDialog = [&] { ++hookCalls; };
        for (int start = 1; start <= c.starts; ++start) {
            AndroidWorld a(androidPhone(c.sdk, c.permission));
            auto prefs = engine::PrefsStore::open(dir.path());
            ASSERT_TRUE(prefs) << prefs.error().message;
            // The stored preferences go in before the component is added, so it sees the count
            // left by the previous start.
            a.w.setPrefs(std::move(prefs.value()));
            a.w.createObject("NotificationPermission")->addComponent<Orvo_NotificationPermission>();
            a.frame();
            if (!a.linesOf("permission").empty()) asked.push_back(start);
            ASSERT_TRUE(a.w.prefs().save());
            if (start == c.starts) {
                EXPECT_EQ(a.w.prefs().getInt("PremissionCount", 0), c.count);
                // A missing key also reads as 0, so this tells a count never written from a stored
                // zero.
                EXPECT_EQ(a.w.prefs().hasKey("PremissionCount"), c.count != 0);
            }
        }
        EXPECT_EQ(asked, c.askedAt);
        // The hook runs once for each request and not on starts that ask for nothing.
        EXPECT_EQ(hookCalls, static_cast<int>(c.askedAt.size()));
    }
    Orvo_NotificationPermission::beforeSystemDialog = nullptr;
}

TEST(NotificationPermission, OffAndroidNothingIsCountedOrAsked) {
    engine::World w;
    w.makeCurrent();
    w.logger().setStderr(false);
    engine::android::ScopedJavaRuntime none(nullptr);
    w.createObject("NotificationPermission")->addComponent<Orvo_NotificationPermission>();
    w.frame(test_support::kFrame);
    EXPECT_FALSE(w.prefs().hasKey("PremissionCount"));
}

// The request leaves the app for a system dialog; the booted game marks that
// so coming back earns no app-open ad.
TEST_F(GameRun, ThePermissionRequestRaisesTheAdResumeFlag) {
    // The flag is static and could still be set by an earlier test; clearing it ties the final
    // true to this run.
    parkour::AdConstants::IsAdWasShowing = false;
    auto r = run(R"({"device": {"sdk_int": 34, "notification_permission": "denied"}, "network": "wifi",
        "steps": [{"run": 0.1}]})");
    ASSERT_EQ(r.exitCode, 0) << r.message;
    ASSERT_EQ(linesOf(r, "permission").size(), 1u);
    EXPECT_TRUE(parkour::AdConstants::IsAdWasShowing);
}

// On a phone the permission dialog is the system's screen over the game: the
// app goes to the background while it is up and comes back with the answer,
// whether a tap gives it (the "dialog" step) or the profile's unattended
// answer after two seconds.
TEST_F(GameRun, ThePermissionDialogTakesTheAppAwayUntilItIsAnswered) {
    struct Case {
        const char* name;
        const char* answer;  // the profile's unattended answer
        const char* steps;
        bool granted;
        double away;
    };
    const Case cases[] = {
        {"unattended: denied after two seconds", "deny", R"([{"run": 3}])", false, 2.0},
        {"unattended: allowed", "allow", R"([{"run": 3}])", true, 2.0},
        {"tapped", "ask", R"([{"run": 0.5}, {"dialog": "Allow"}, {"run": 0.5}])", true, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = run(std::string(R"({"device": {"sdk_int": 34, "notification_permission": "denied", "permission_answer": ")") +
                     c.answer + R"("}, "network": "wifi", "steps": )" + c.steps + "}");
        ASSERT_EQ(r.exitCode, 0) << r.message;
        std::vector<std::string> order;
        double away = -1;
        for (const auto& l : r.journal) {
            const std::string kind = l["kind"];
            if (kind == "dialog" && l["type"] == "permission") order.push_back("dialog " + l["event"].get<std::string>());
            if (kind == "run" && (l["event"] == "pause" || l["event"] == "resume")) {
                order.push_back(l["event"].get<std::string>());
                if (l["event"] == "resume") away = l["away"].get<double>();
            }
            if (kind == "permission" && l.contains("granted")) {
                order.push_back("answer");
                EXPECT_EQ(l["granted"], c.granted);
            }
        }
        EXPECT_EQ(order, (std::vector<std::string>{"dialog shown", "pause", "dialog pressed", "resume", "answer"}));
        EXPECT_NEAR(away, c.away, 0.05);
        // The return from the system's screen used up the resume flag: no app-open ad over it.
        EXPECT_FALSE(parkour::AdConstants::IsAdWasShowing);
    }
}

}  // namespace
}  // namespace platform_test
