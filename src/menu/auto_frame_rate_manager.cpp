/*
 * Sets the frame clock's target once, in start(), from one of two sources. A manual value of 1 or
 * more wins and skips the tier lookup; otherwise memory size gives a tier, the tier a rate, and
 * the display caps it. Both routes end in ApplyFrameRate, and both log what was decided.
 */
#include "menu/auto_frame_rate_manager.hpp"

#include <algorithm>
#include <string>

#include "engine/platform/device.hpp"
#include "engine/world/world.hpp"

namespace parkour {

using Tier = AutoFrameRateManager::DeviceTier;

const char* deviceTierName(Tier tier) {
    switch (tier) {
        case Tier::LowEnd: return "LowEnd";
        case Tier::MidRange: return "MidRange";
        case Tier::HighEnd: return "HighEnd";
        case Tier::Ultra: return "Ultra";
    }
    // Reached only by a value cast from outside the enum.
    return "LowEnd";
}

void AutoFrameRateManager::awake() { world().dontDestroyOnLoad(&gameObject()); }

void AutoFrameRateManager::start() {
    const int refresh = world().device().refreshRate();
    // A manual 120 on a 60 Hz display applies 60, while the log line still shows the 120 that was
    // asked for.
    if (manualTargetFrameRate >= 1) {
        ApplyFrameRate(std::min(manualTargetFrameRate, refresh));
        world().logger().log("[AutoFrameRate] Manual override: " + std::to_string(manualTargetFrameRate) +
                             " FPS (clamped to display refresh)");
        return;
    }
    const Tier tier = GetDeviceTier();
    const int recommended = GetFrameRateForTier(tier);
    const int final_ = ClampToRefreshRate(recommended);
    ApplyFrameRate(final_);
    world().logger().log(std::string("[AutoFrameRate] Device Tier: ") + deviceTierName(tier) +
                         ", Recommended: " + std::to_string(recommended) + ", Final: " + std::to_string(final_) +
                         ", Screen Refresh: " + std::to_string(world().device().refreshRate()) + "Hz");
}

// The upper bounds are inclusive: 3072 MB is MidRange and 3073 MB is HighEnd. Zero or a negative
// size falls into LowEnd.
Tier AutoFrameRateManager::TierForMemory(int memoryMb) {
    if (memoryMb <= 2048) return Tier::LowEnd;
    if (memoryMb <= 3072) return Tier::MidRange;
    if (memoryMb <= 6144) return Tier::HighEnd;
    return Tier::Ultra;
}

Tier AutoFrameRateManager::GetDeviceTier() const { return TierForMemory(world().device().systemMemorySize()); }

int AutoFrameRateManager::GetFrameRateForTier(Tier tier) {
    switch (tier) {
        case Tier::MidRange: return 45;
        case Tier::HighEnd: return 60;
        case Tier::Ultra: return 90;
        // LowEnd shares this branch with values outside the enum.
        default: return 30;
    }
}

int AutoFrameRateManager::ClampToRefreshRate(int desiredFps) const {
    // An Ultra device asks for 90, so a 60 Hz display brings it down to 60 and a 120 Hz one leaves
    // it at 90.
    return std::min(desiredFps, world().device().refreshRate());
}

void AutoFrameRateManager::ApplyFrameRate(int fps) {
    auto& time = world().time();
    time.setVSyncCount(0);
    time.setTargetFrameRate(fps);
}

}  // namespace parkour
