#pragma once
// Plain types of the mediation SDK's port: formats, error codes as mediation
// SDKs report them, the ad-information record of a served ad, view anchors.

#include <optional>
#include <string>
#include <string_view>

namespace engine::sdk::mediation {

enum class AdFormat { Banner, Mrec, Interstitial, Rewarded, AppOpen };
inline constexpr AdFormat kAdFormats[] = {AdFormat::Banner, AdFormat::Mrec, AdFormat::Interstitial, AdFormat::Rewarded,
                                          AdFormat::AppOpen};
// "banner", "mrec", "interstitial", "rewarded", "app_open" (journal and scenario names).
const char* adFormatName(AdFormat f);
std::optional<AdFormat> adFormatFromName(std::string_view name);
bool isFullscreen(AdFormat f);

// The codes mediation SDKs put in their load and display errors.
enum class ErrorCode : int {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
};
inline constexpr ErrorCode kErrorCodes[] = {ErrorCode::Unspecified,
                                            ErrorCode::NoFill,
                                            ErrorCode::AdLoadFailed,
                                            ErrorCode::NetworkError,
                                            ErrorCode::NetworkTimeout,
                                            ErrorCode::NoNetwork,
                                            ErrorCode::FullscreenAdAlreadyShowing,
                                            ErrorCode::FullscreenAdNotReady};
// "NoFill", "AdLoadFailed", ... : the name the game logs and the journal records.
const char* errorCodeName(ErrorCode c);
std::optional<ErrorCode> errorCodeFromName(std::string_view name);
std::string errorCodeNames();  // "Unspecified", "NoFill", ... for messages

struct ErrorInfo {
    ErrorCode code = ErrorCode::Unspecified;
    std::string message;
    int mediatedNetworkErrorCode = 0;
    std::string mediatedNetworkErrorMessage;
};

// What the SDK knows about one served ad (the paid-impression report reads it).
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;  // the SDK's own text: "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
    std::string networkName;
    std::string networkPlacement;
    std::string placement;  // as the game passed it; empty when none was set
    std::string creativeIdentifier;
    double revenue = 0;            // US dollars; -1 when the SDK does not know
    std::string revenuePrecision;  // "publisher_defined", "exact", "estimated" or "undefined"
};
// The ad-information format text of a format.
const char* adInfoFormat(AdFormat f);

struct Reward {
    std::string label;
    int amount = 0;
};

struct SdkConfiguration {
    std::string countryCode;
    bool isTestModeEnabled = false;
};

// The nine anchors of a banner or MREC.
enum class AdViewPosition {
    TopLeft,
    TopCenter,
    TopRight,
    CenteredLeft,
    Centered,
    CenteredRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};
const char* adViewPositionName(AdViewPosition p);

// A view's layout on screen, in screen pixels.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

}  // namespace engine::sdk::mediation
