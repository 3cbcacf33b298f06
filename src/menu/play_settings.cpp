/*
 * Reads and writes the player's choices in the current world's prefs and maps a camera choice to
 * degrees. Without a current world the getters give their defaults and the setters store nothing.
 */
#include "menu/play_settings.hpp"

#include <string>

#include "engine/core/logger.hpp"
#include "engine/platform/device.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/world/world.hpp"

namespace parkour {

std::function<void()> PlaySettings::OnCameraValChange;

bool PlaySettings::IsVibrationOn() {
    auto* w = engine::World::current();
    return !w || w->prefs().getInt("IsVibrationOn", 1) == 1;
}

void PlaySettings::IsVibrationOn(bool on) {
    if (auto* w = engine::World::current()) w->prefs().setInt("IsVibrationOn", on ? 1 : 0);
}

CameraFOV PlaySettings::CameraVal() {
    auto* w = engine::World::current();
    if (!w) return CameraFOV::Med;
    const int v = w->prefs().getInt("IsCameraHigh", 1);
    // Checked before the cast, so callers only ever get one of the three named choices.
    if (v >= 0 && v <= 2) return static_cast<CameraFOV>(v);
    w->logger().warning("Stored camera value " + std::to_string(v) +
                        " under \"IsCameraHigh\" is not 0 (High), 1 (Med) or 2 (Low): using Med");
    return CameraFOV::Med;
}

// Stores any integer as given: 7 is kept, and the next read warns and gives Med. The hook runs
// after the store, so it reads the new value.
void PlaySettings::CameraVal(int val) {
    if (auto* w = engine::World::current()) w->prefs().setInt("IsCameraHigh", val);
    // A copy: the hook may replace itself while it runs.
    if (auto hook = OnCameraValChange) hook();
}

void PlaySettings::Vibrate(double seconds) {
    auto* w = engine::World::current();
    if (w && IsVibrationOn()) w->device().vibrate(seconds);
}

float fieldOfViewFor(CameraFOV choice) {
    switch (choice) {
        case CameraFOV::High: return 70.0f;
        case CameraFOV::Low: return 50.0f;
        case CameraFOV::Med: break;
    }
    // Shared by Med and any value outside the enumeration.
    return 60.0f;
}

}  // namespace parkour
