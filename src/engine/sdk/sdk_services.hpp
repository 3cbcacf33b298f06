#pragma once
// The SDK back ends a world runs with, and the queue through which their
// results come back to the main thread. A new world holds null back ends
// (nothing sent, dependency check unavailable, fetches failing); the program
// installs the simulated ones (src/sim), a phone build the real SDKs.

#include <memory>

#include "engine/sdk/analytics_service.hpp"
#include "engine/sdk/attribution.hpp"
#include "engine/sdk/crash_reporter.hpp"
#include "engine/sdk/engine_analytics.hpp"
#include "engine/sdk/main_thread_queue.hpp"
#include "engine/sdk/messaging_service.hpp"
#include "engine/sdk/remote_config.hpp"
#include "engine/sdk/review_service.hpp"

namespace engine::sdk {

struct SdkServices {
    SdkServices();
    ~SdkServices();
    SdkServices(const SdkServices&) = delete;
    SdkServices& operator=(const SdkServices&) = delete;

    std::shared_ptr<MainThreadQueue> mainThread;
    std::shared_ptr<AnalyticsService> analytics;
    std::shared_ptr<CrashReporter> crashReporter;
    std::shared_ptr<MessagingService> messaging;
    std::shared_ptr<EngineAnalytics> engineAnalytics;
    std::shared_ptr<RemoteConfig> remoteConfig;
    std::shared_ptr<Attribution> attribution;
    std::shared_ptr<ReviewService> review;

    // Puts the null back end back wherever one is missing.
    void fillNulls();
};

}  // namespace engine::sdk
