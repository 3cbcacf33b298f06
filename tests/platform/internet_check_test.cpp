// The internet watch in whole runs: the offline alert, its retry, and the
// dialog step's failures.
#include "game_run.hpp"

namespace platform_test {
namespace {

long long frameOf(const engine::ojson& l) { return l["frame"].get<long long>(); }

TEST_F(GameRun, OfflineBlocksWithARetryAlertUntilTheConnectionIsBack) {
    // A listed test device, so the remote log switch keeps the later log lines.
    auto r = run(R"({"network": "offline",
        "remote_config": {"values": {"deviceIds": ["00000000000000000000000000000000"]}}, "steps": [
        {"run": 0.1},
        {"dialog": "Try Again"},
        {"run": 0.1},
        {"set": {"network": "carrier"}},
        {"dialog": "Try Again"},
        {"run": 1},
        {"set": {"network": "offline"}},
        {"run": 0.1}
    ]})");
    ASSERT_EQ(r.exitCode, 0) << r.message;
    std::vector<engine::ojson> shown, pressed;
    for (const auto& l : linesOf(r, "dialog")) (l["event"] == "shown" ? shown : pressed).push_back(l);
    ASSERT_EQ(shown.size(), 3u);  // at start, again after the offline retry, on losing the connection
    ASSERT_EQ(pressed.size(), 2u);
    EXPECT_EQ(shown[0]["title"], "No Internet Connection");
    EXPECT_EQ(shown[0]["message"], "Check Your Internet Connection And Try Again.");
    EXPECT_EQ(shown[0]["buttons"], nlohmann::json::array({"Try Again"}));
    EXPECT_LE(frameOf(shown[0]), 2);
    // Still offline: the retry shows the alert again at the next frame.
    EXPECT_EQ(frameOf(shown[1]), frameOf(pressed[0]) + 1);
    // Online again: polling resumes, and losing the connection alerts within a frame or two.
    const long long lost = frameOf(pressed[1]) + 60;
    EXPECT_LE(frameOf(shown[2]) - lost, 2);
    EXPECT_EQ(logs(r, "No internet connection").size(), 3u);
}

TEST_F(GameRun, ADialogStepNeedsADialogWithThatButton) {
    struct Case {
        const char* network;
        const char* button;
        const char* mentions;
    };
    const Case cases[] = {
        {"wifi", "Try Again", "step 1 (\"dialog\"): no dialog is showing to press \"Try Again\" on"},
        {"offline", "OK", "the alert \"No Internet Connection\" has no button \"OK\" (buttons: \"Try Again\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.network);
        auto r = run(std::string(R"({"network": ")") + c.network + R"(", "steps": [{"run": 0.1}, {"dialog": ")" +
                     c.button + R"("}]})");
        EXPECT_EQ(r.exitCode, 5);  // a step that could not be done
        EXPECT_NE(r.message.find(c.mentions), std::string::npos) << r.message;
    }
}

}  // namespace
}  // namespace platform_test
