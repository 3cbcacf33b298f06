#pragma once
// Port of the analytics service: consent, the dependency check that must pass
// before anything is sent, the default app instance, and events without and
// with parameters. The back end may throw from any call, as the SDK does.

#include <string_view>
#include <utility>
#include <vector>

#include "engine/sdk/parameter.hpp"
#include "engine/sdk/task.hpp"

namespace engine::sdk {

enum class ConsentType { AdStorage, AnalyticsStorage, AdUserData, AdPersonalization };
enum class ConsentStatus { Granted, Denied };

// The dependency check's answer: Available, or why the service cannot run.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* dependencyStatusName(DependencyStatus s);  // "available", "unavailable_missing", ...

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void setConsent(const std::vector<std::pair<ConsentType, ConsentStatus>>& consent) = 0;
    virtual Task<DependencyStatus> checkAndFixDependenciesAsync() = 0;
    virtual void getDefaultApp() = 0;
    virtual void logEvent(std::string_view name) = 0;
    virtual void logEvent(std::string_view name, const std::vector<Parameter>& parameters) = 0;
};

}  // namespace engine::sdk
