// The back ends a world starts with: they accept every call and deliver
// nothing, so game code runs (and fails over to its defaults) without an SDK.
#include "engine/sdk/sdk_services.hpp"

namespace engine::sdk {

namespace {

class NullAnalytics final : public AnalyticsService {
public:
    explicit NullAnalytics(std::shared_ptr<MainThreadQueue> q) : queue_(std::move(q)) {}
    void setConsent(const std::vector<std::pair<ConsentType, ConsentStatus>>&) override {}
    // The task completes rather than faults: the caller gets an ordinary result that is not
    // Available, so the check does not pass.
    Task<DependencyStatus> checkAndFixDependenciesAsync() override {
        TaskSource<DependencyStatus> src(queue_);
        src.complete(DependencyStatus::UnavailableOther);
        return src.task();
    }
    void getDefaultApp() override {}
    void logEvent(std::string_view) override {}
    void logEvent(std::string_view, const std::vector<Parameter>&) override {}

private:
    std::shared_ptr<MainThreadQueue> queue_;
};

class NullCrashReporter final : public CrashReporter {
public:
    void setCrashCollectionEnabled(bool) override {}
};

class NullMessaging final : public MessagingService {
public:
    // The listener is dropped at once. Token and message subscriptions draw on one counter, so ids
    // differ across both kinds: the first call returns 1, the next 2.
    int subscribeTokenReceived(TokenListener) override { return ++next_; }
    int subscribeMessageReceived(MessageListener) override { return ++next_; }
    void unsubscribe(int) override {}

private:
    int next_ = 0;
};

class NullEngineAnalytics final : public EngineAnalytics {
public:
    void customEvent(std::string_view, const std::vector<Parameter>&) override {}
};

class NullRemoteConfig final : public RemoteConfig {
public:
    explicit NullRemoteConfig(std::shared_ptr<MainThreadQueue> q) : queue_(std::move(q)) {}
    // Records the failure before faulting the task, so code that reacts to the fault and reads
    // info() finds Failure with reason Error. Until the first fetch, info() returns a default
    // ConfigInfo.
    Task<> fetchAsync(double) override {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Error;
        TaskSource<> src(queue_);
        src.fault("no remote-configuration back end");
        return src.task();
    }
    ConfigInfo info() const override { return info_; }
    // Unlike fetchAsync this completes normally, with false whether or not a fetch was tried.
    Task<bool> activateAsync() override {
        TaskSource<bool> src(queue_);
        src.complete(false);
        return src.task();
    }
    std::vector<std::string> keys() const override { return {}; }
    std::optional<ConfigValue> getValue(std::string_view) const override { return std::nullopt; }

private:
    std::shared_ptr<MainThreadQueue> queue_;
    ConfigInfo info_;
};

class NullAttributionClient final : public AttributionClient {
public:
    void setAppStoreType(AppStoreType) override {}
    void connect() override {}
    void subscribeMediationImpressions() override {}
    void subscribeNetworkImpressions(NetworkAdFormat, NetworkAdRef, std::string_view) override {}
    void transaction(const Purchase&) override {}
};

class NullAttribution final : public Attribution {
public:
    // Each call makes a new client, whatever the key; the client has no state, so nothing is lost
    // by not caching it.
    std::shared_ptr<AttributionClient> getInstance(std::string_view) override {
        return std::make_shared<NullAttributionClient>();
    }
};

// No review service on this device: both steps end with an error.
class NullReview final : public ReviewService {
public:
    explicit NullReview(std::shared_ptr<MainThreadQueue> q) : queue_(std::move(q)) {}
    Task<ReviewOutcome> requestReviewFlow() override { return unavailable(); }
    Task<ReviewOutcome> launchReviewFlow(const ReviewInfo&) override { return unavailable(); }

private:
    // The error travels inside the outcome of a completed task, so a caller that only watches for
    // a fault would miss it.
    Task<ReviewOutcome> unavailable() {
        TaskSource<ReviewOutcome> src(queue_);
        src.complete(ReviewOutcome{"PlayStoreNotFound", false, {}});
        return src.task();
    }
    std::shared_ptr<MainThreadQueue> queue_;
};

}  // namespace

SdkServices::SdkServices() : mainThread(std::make_shared<MainThreadQueue>()) { fillNulls(); }
SdkServices::~SdkServices() {
    // Runs while the member services still exist. Dropping the entries also breaks a possible
    // cycle: an entry may hold a service that itself holds this queue.
    if (mainThread) mainThread->clear();
}

// Fills only the empty slots, so back ends already set are kept and a repeated call changes
// nothing. The queue must come first because the null analytics, remote config and review copy its
// pointer when built; they keep that queue even if mainThread is replaced later.
void SdkServices::fillNulls() {
    if (!mainThread) mainThread = std::make_shared<MainThreadQueue>();
    if (!analytics) analytics = std::make_shared<NullAnalytics>(mainThread);
    if (!crashReporter) crashReporter = std::make_shared<NullCrashReporter>();
    if (!messaging) messaging = std::make_shared<NullMessaging>();
    if (!engineAnalytics) engineAnalytics = std::make_shared<NullEngineAnalytics>();
    if (!remoteConfig) remoteConfig = std::make_shared<NullRemoteConfig>(mainThread);
    if (!attribution) attribution = std::make_shared<NullAttribution>();
    if (!review) review = std::make_shared<NullReview>(mainThread);
}

}  // namespace engine::sdk
