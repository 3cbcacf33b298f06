#pragma once
// Picks the game's target frame rate once per run from the device's memory
// size, never above the display's refresh rate, unless the scene fixes one.
// Vertical sync goes off so the target rules: in a window the frame clock
// paces frames to it, headless the journal records it ("frame_rate").
// The object survives scene loads; a second manager in a later scene decides
// again for itself.
//
// Scene field: manualTargetFrameRate (frames per second; 0 or less: by tier).

#include "engine/core/component.hpp"

namespace parkour {

class AutoFrameRateManager : public engine::Component {
public:
    enum class DeviceTier { LowEnd = 0, MidRange = 1, HighEnd = 2, Ultra = 3 };

    int manualTargetFrameRate = 0;

    void awake() override;
    void start() override;

    DeviceTier GetDeviceTier() const;
    static DeviceTier TierForMemory(int memoryMb);
    static int GetFrameRateForTier(DeviceTier tier);
    int ClampToRefreshRate(int desiredFps) const;
    void ApplyFrameRate(int fps);
};

const char* deviceTierName(AutoFrameRateManager::DeviceTier tier);

}  // namespace parkour
