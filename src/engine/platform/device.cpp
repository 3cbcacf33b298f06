#include "engine/platform/device.hpp"

#include <algorithm>

namespace engine {

Reachability Device::internetReachability() const {
    if (profile_.network == "wifi") return Reachability::ViaLocalArea;
    if (profile_.network == "carrier") return Reachability::ViaCarrier;
    return Reachability::NotReachable;
}

bool Device::isPackageInstalled(std::string_view name) const {
    const auto& pkgs = profile_.installed_packages;
    return std::find(pkgs.begin(), pkgs.end(), name) != pkgs.end();
}

}  // namespace engine
