#pragma once
// The mediation SDK's information about one served ad, as the paid-impression
// report reads it. The rest of the mediation port comes with the ad layer.

#include <string>

namespace engine::sdk {

struct MediationAdInfo {
    std::string networkName;       // the ad network that served it
    std::string adUnitIdentifier;
    std::string adFormat;          // "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
    double revenue = 0;            // US dollars
    std::string placement;
};

}  // namespace engine::sdk
