#pragma once
// Opening a web page in the device's browser (privacy policy, store page).
// Only http and https addresses are opened, with no control characters or
// spaces; anything else is refused with an Error, so outside text cannot
// start an arbitrary intent or program. The request is journaled as
// {"kind": "url", "open": URL}, then handed to the installed Browser: the
// desktop's in a window, none headless (the journal line is all there is).

#include <string>
#include <string_view>

#include "engine/core/result.hpp"

namespace engine {
class Runtime;
}

namespace engine::android {

class Browser {
public:
    virtual ~Browser() = default;
    // `url` has been checked: an http(s) address of printable characters.
    virtual Status open(const std::string& url) = 0;
};

// The browser pages open in from now on; null: none (pages are only journaled).
void setBrowser(Browser* browser);
Browser* browser();

Status openUrl(Runtime& world, std::string_view url);

}  // namespace engine::android
