/*
 * Checks an address, journals it, then passes it to the one installed Browser, a borrowed pointer
 * that must outlive its use. The journal line comes first, so an address the browser fails to open
 * is still on record.
 */
#include "engine/android/open_url.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.hpp"

namespace engine::android {

namespace {
Browser* installed = nullptr;

// Bytes from 0x80 up pass, so UTF-8 text does too.
bool printable(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u != 0x7f;
    });
}
}  // namespace

void setBrowser(Browser* b) { installed = b; }
Browser* browser() { return installed; }

Status openUrl(Runtime& world, std::string_view url) {
    const bool web = url.starts_with("https://") || url.starts_with("http://");
    if (!web || url.size() > 2048 || !printable(url))
        return Error{"openUrl: not a web address: \"" + std::string(url.substr(0, 80)) + "\""};
    world.journal().record("url", {{"open", std::string(url)}});
    if (!installed) return {};
    if (Status st = installed->open(std::string(url)); !st)
        return Error{"openUrl: " + st.error().message};
    return {};
}

}  // namespace engine::android
