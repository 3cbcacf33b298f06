/*
 * Answers the device queries that need more than a profile field, and passes vibration requests to
 * the journal and the motor, either of which may be absent.
 */
#include "engine/platform/device.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/journal.hpp"
#include "engine/platform/haptics.hpp"

namespace engine {

Reachability Device::internetReachability() const {
    if (profile_.network == "wifi") return Reachability::ViaLocalArea;
    if (profile_.network == "carrier") return Reachability::ViaCarrier;
    return Reachability::NotReachable;
}

void Device::vibrate(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return;
    seconds = std::min(seconds, kMaxVibration);
    // Records the shortened time: a request for 8 seconds is journaled as 5, even without a motor.
    if (journal_) journal_->record("haptics", ojson{{"seconds", seconds}});
    if (haptics_) haptics_->vibrate(seconds);
}

bool Device::isPackageInstalled(std::string_view name) const {
    const auto& pkgs = profile_.installed_packages;
    return std::find(pkgs.begin(), pkgs.end(), name) != pkgs.end();
}

}  // namespace engine
