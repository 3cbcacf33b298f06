// Frame-rate tiers: the memory boundaries, the display's refresh as the cap,
// and the scene's fixed rate, as applied to the clock and logged.

#include <gtest/gtest.h>

#include "engine/platform/device.hpp"
#include "engine/world/world.hpp"
#include "menu/auto_frame_rate_manager.hpp"

namespace parkour {
namespace {

// One device and what it should get. A manual of 0 means no override, so the tier decides; target
// is the rate after the cap by the display's refresh.
struct Case {
    int memory, refresh, manual;
    int target;
    const char* log;
};

TEST(AutoFrameRate, TiersBoundariesRefreshAndOverride) {
    const Case cases[] = {
        {2048, 60, 0, 30, "[AutoFrameRate] Device Tier: LowEnd, Recommended: 30, Final: 30, Screen Refresh: 60Hz"},
        {2049, 60, 0, 45, "[AutoFrameRate] Device Tier: MidRange, Recommended: 45, Final: 45, Screen Refresh: 60Hz"},
        {3072, 60, 0, 45, "[AutoFrameRate] Device Tier: MidRange, Recommended: 45, Final: 45, Screen Refresh: 60Hz"},
        {3073, 60, 0, 60, "[AutoFrameRate] Device Tier: HighEnd, Recommended: 60, Final: 60, Screen Refresh: 60Hz"},
        {6144, 30, 0, 30, "[AutoFrameRate] Device Tier: HighEnd, Recommended: 60, Final: 30, Screen Refresh: 30Hz"},
        {8192, 60, 0, 60, "[AutoFrameRate] Device Tier: Ultra, Recommended: 90, Final: 60, Screen Refresh: 60Hz"},
        {8192, 120, 0, 90, "[AutoFrameRate] Device Tier: Ultra, Recommended: 90, Final: 90, Screen Refresh: 120Hz"},
        {1024, 90, 120, 90, "[AutoFrameRate] Manual override: 120 FPS (clamped to display refresh)"},
        {1024, 90, 50, 50, "[AutoFrameRate] Manual override: 50 FPS (clamped to display refresh)"},
    };
    // A new world for each case keeps the clock, the device profile and the log of one from
    // affecting another.
    for (const auto& c : cases) {
        engine::World w;
        w.logger().setStderr(false);
        std::vector<std::string> logs;
        w.logger().addListener([&](engine::LogLevel, std::string_view t, bool) { logs.emplace_back(t); });
        // Edits a copy of the profile, so only memory and refresh differ from the default device.
        // It is set before the first frame, when the manager picks its rate.
        auto p = w.device().profile();
        p.memory_mb = c.memory;
        p.refresh_rate = c.refresh;
        w.device().setProfile(p);
        auto* m = w.createObject("FrameRate")->addComponent<AutoFrameRateManager>();
        m->manualTargetFrameRate = c.manual;
        EXPECT_EQ(w.time().targetFrameRate(), -1);  // nothing before its first frame
        w.frame(1.0 / 60);
        // The lower of wanted rate and refresh wins: 8192 MB asks for 90 but gets 60 on a 60 Hz
        // display, and an override of 120 at 90 Hz gives 90.
        EXPECT_EQ(w.time().targetFrameRate(), c.target) << c.memory << " MB, " << c.refresh << " Hz";
        EXPECT_EQ(w.time().vSyncCount(), 0);
        // Exactly one line is expected, and stopping here keeps logs[0] from reading an empty
        // vector.
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0], c.log);
    }
    // A tier value outside the named ones falls back to 30, the same rate as LowEnd.
    EXPECT_EQ(AutoFrameRateManager::GetFrameRateForTier(static_cast<AutoFrameRateManager::DeviceTier>(7)), 30);
}

}  // namespace
}  // namespace parkour
