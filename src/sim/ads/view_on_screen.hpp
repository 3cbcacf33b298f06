#pragma once
// A banner or MREC as the player sees it: which SDK and format, the placement
// it was last given, and where it sits in screen pixels (from the top left, as
// the SDKs lay views out). Only views that are shown and have an ad are on
// screen; the window draws them from this.

#include <string>

namespace sim::ads {

struct ViewOnScreen {
    std::string sdk;        // "mediation" or "network"
    std::string format;     // "banner", "mrec", "collapsible_banner"
    std::string unit;
    std::string placement;  // empty when the SDK has none (the direct network)
    float x = 0, y = 0, width = 0, height = 0;
    bool expanded = false;  // a collapsible banner opened over the game
};

}  // namespace sim::ads
