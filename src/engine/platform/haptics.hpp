#pragma once
// The phone's vibration motor as the engine sees it. Headless runs have none
// (the device journals the request and stops there); the window plays it on
// the open game controllers' rumble motors.

namespace engine {

class Haptics {
public:
    virtual ~Haptics() = default;
    // Vibrates for `seconds` (already checked: finite, above zero, capped).
    virtual void vibrate(double seconds) = 0;
};

}  // namespace engine
