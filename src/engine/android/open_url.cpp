#include "engine/android/open_url.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/runtime.hpp"

namespace engine::android {

Status openUrl(Runtime& world, std::string_view url) {
    const bool web = url.starts_with("https://") || url.starts_with("http://");
    if (!web || url.size() > 2048) return Error{"openUrl: not a web address: \"" + std::string(url.substr(0, 80)) + "\""};
    world.journal().record("url", {{"open", std::string(url)}});
    return {};
}

}  // namespace engine::android
