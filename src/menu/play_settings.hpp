#pragma once
// The player's camera and vibration choices as stored, beside the sound
// switches: "IsVibrationOn" (an integer, on only for exactly 1, on when
// absent) and "IsCameraHigh", which despite its name holds a CameraFOV value
// (absent: Med). The setters do not flush the store. The settings panel's
// choices and the camera read the same keys through these.

#include <functional>

namespace parkour {

enum class CameraFOV { High = 0, Med = 1, Low = 2 };

class PlaySettings {
public:
    static bool IsVibrationOn();
    static void IsVibrationOn(bool on);

    // The stored camera choice; a value outside 0..2 reads as Med, with a warning.
    static CameraFOV CameraVal();
    // Stores `val` and calls OnCameraValChange.
    static void CameraVal(int val);

    // Called whenever the camera value is set (and by the settings panel
    // shortly after it applies the settings); unset: nothing is called.
    static std::function<void()> OnCameraValChange;

    // Vibrates the phone for `seconds` when the player has vibration on.
    static void Vibrate(double seconds);
};

// The camera's vertical field of view for a choice, degrees: High sees the
// most around the player, Low the least.
float fieldOfViewFor(CameraFOV choice);

}  // namespace parkour
