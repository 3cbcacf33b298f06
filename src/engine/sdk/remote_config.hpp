#pragma once
// Port of the remote-configuration service. A fetch and an activation run off
// the main thread and end as tasks; the information record of the last fetch
// says how it went. Values are what the service delivered, readable as a
// flag, a number or text; a read that does not fit the value gives nothing
// (the SDK throws there; the port answers plainly so callers keep a default).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/task.hpp"

namespace engine::sdk {

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::int64_t throttledEndTime = 0;  // unix seconds
    std::int64_t fetchTime = 0;         // unix seconds of the last successful fetch, 0 before one
};

// One delivered value, kept as the service's text.
class ConfigValue {
public:
    explicit ConfigValue(std::string text) : text_(std::move(text)) {}
    // "true"/"false" (any case), "1"/"0", "yes"/"no", "on"/"off", "t"/"f", "y"/"n"; else nothing.
    std::optional<bool> booleanValue() const;
    // A finite decimal number, the whole text; else nothing.
    std::optional<double> doubleValue() const;
    const std::string& stringValue() const { return text_; }

private:
    std::string text_;
};

class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;
    // Fetches anew when the cached values are older than `cacheExpirySeconds` (0: always).
    virtual Task<> fetchAsync(double cacheExpirySeconds) = 0;
    virtual ConfigInfo info() const = 0;
    // Makes the fetched values the active ones; the result says whether anything changed.
    virtual Task<bool> activateAsync() = 0;
    // Keys of the activated values, sorted.
    virtual std::vector<std::string> keys() const = 0;
    virtual std::optional<ConfigValue> getValue(std::string_view key) const = 0;
};

}  // namespace engine::sdk
