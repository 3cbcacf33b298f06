#pragma once
// Opening a web page in the device's browser (privacy policy, store page).
// Only http and https addresses are opened; anything else is refused with an
// Error, so outside text cannot start an arbitrary intent. The request is
// journaled as {"kind": "url", "open": URL}.

#include <string_view>

#include "engine/core/result.hpp"

namespace engine {
class Runtime;
}

namespace engine::android {

Status openUrl(Runtime& world, std::string_view url);

}  // namespace engine::android
