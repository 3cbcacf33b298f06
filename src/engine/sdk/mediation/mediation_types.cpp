/*
 * Converts the mediation enums to fixed texts and, for formats and error codes, back again. The
 * reverse lookups work from the arrays in the header together with the forward functions, so a
 * text is spelled in one place, and an enumerator left out of its array cannot be found by name.
 * Ad formats have two separate vocabularies here, one for names and one for the ad-information
 * record, which must not be mixed.
 */
#include "engine/sdk/mediation/mediation_types.hpp"

#include "engine/sdk/ad_common/error_names.hpp"

namespace engine::sdk::mediation {

const char* adFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Mrec: return "mrec";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::AppOpen: return "app_open";
    }
    return "banner";
}

// The match is exact and case-sensitive: "interstitial" is found, while "INTER" gives nothing
// because that spelling belongs to adInfoFormat.
std::optional<AdFormat> adFormatFromName(std::string_view name) {
    for (AdFormat f : kAdFormats)
        if (name == adFormatName(f)) return f;
    return std::nullopt;
}

bool isFullscreen(AdFormat f) { return f != AdFormat::Banner && f != AdFormat::Mrec; }

const char* adInfoFormat(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "BANNER";
        case AdFormat::Mrec: return "MREC";
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::AppOpen: return "APPOPEN";
    }
    return "BANNER";
}

const char* errorCodeName(ErrorCode c) {
    switch (c) {
        case ErrorCode::Unspecified: return "Unspecified";
        case ErrorCode::NoFill: return "NoFill";
        case ErrorCode::AdLoadFailed: return "AdLoadFailed";
        case ErrorCode::NetworkError: return "NetworkError";
        case ErrorCode::NetworkTimeout: return "NetworkTimeout";
        case ErrorCode::NoNetwork: return "NoNetwork";
        case ErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
        case ErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
    }
    // A number cast to ErrorCode that matches no enumerator ends here, so it reads the same as a
    // real Unspecified.
    return "Unspecified";
}

std::optional<ErrorCode> errorCodeFromName(std::string_view name) {
    return codeFromName(kErrorCodes, errorCodeName, name);
}

std::string errorCodeNames() { return quotedCodeNames(kErrorCodes, errorCodeName); }

const char* adViewPositionName(AdViewPosition p) {
    // Indexed by the enumerator's value, so the order must follow AdViewPosition: CenteredLeft is
    // 3 and gives "centered_left". The index is used as is, so p must be a declared enumerator.
    static constexpr const char* names[] = {"top_left",      "top_center",    "top_right",
                                            "centered_left", "centered",      "centered_right",
                                            "bottom_left",   "bottom_center", "bottom_right"};
    return names[static_cast<int>(p)];
}

}  // namespace engine::sdk::mediation
