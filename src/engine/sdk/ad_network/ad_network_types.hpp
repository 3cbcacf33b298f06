#pragma once
// Plain types of the direct ad-network SDK's port: sizes, positions,
// requests, errors with their response information, paid values.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine::sdk::ad_network {

struct AdSize {
    enum class Kind { Fixed, AnchoredAdaptive, Custom };
    int width = 320;  // density-independent pixels
    int height = 50;
    Kind kind = Kind::Fixed;

    static constexpr AdSize banner() { return {320, 50, Kind::Fixed}; }
    static constexpr AdSize mediumRectangle() { return {300, 250, Kind::Fixed}; }
    static constexpr AdSize iabBanner() { return {468, 60, Kind::Fixed}; }
    static constexpr AdSize leaderboard() { return {728, 90, Kind::Fixed}; }
    static constexpr AdSize custom(int w, int h) { return {w, h, Kind::Custom}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A request; extras carry network-specific keys such as "collapsible".
struct AdRequest {
    std::map<std::string, std::string> extras;
};

struct AdapterResponseInfo {
    std::string adapterClassName;
    std::string adSourceName;
};

struct ResponseInfo {
    std::string responseId;
    std::string mediationAdapterClassName;
    std::optional<AdapterResponseInfo> loadedAdapterResponseInfo;
    std::string toString() const;  // the text the game logs
};

// The network's load and display error codes.
enum class ErrorCode : int { InternalError = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3, AppIdMissing = 8 };
inline constexpr ErrorCode kErrorCodes[] = {ErrorCode::InternalError, ErrorCode::InvalidRequest,
                                            ErrorCode::NetworkError, ErrorCode::NoFill, ErrorCode::AppIdMissing};
const char* errorCodeName(ErrorCode c);  // "InternalError", "NoFill", ...
std::optional<ErrorCode> errorCodeFromName(std::string_view name);
std::string errorCodeNames();

struct AdError {
    int code = 0;
    std::string domain;
    std::string message;
    std::optional<ResponseInfo> responseInfo;  // none when no ad server answered
    std::string toString() const;
};

struct AdValue {
    enum class Precision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    long long valueMicros = 0;
    std::string currencyCode = "USD";
    Precision precision = Precision::Unknown;
};

// Initialisation status of each adapter, by class name.
struct InitializationStatus {
    std::map<std::string, bool> adapters;
};

}  // namespace engine::sdk::ad_network
