/*
 * Wraps a back end of the ad network and journals the requests made through it along with the
 * events it reports. Each journaled request is written before the call is forwarded, so events
 * raised inside that call land after their cause. Banner views are wrapped when created, app-open
 * ads only once their load has succeeded, and each wrapper subscribes to its inner object to
 * record events. Plain queries such as sizes and response information pass through without a line.
 * The wrappers and pending completions refer to the journal without owning it, so it must outlive
 * them.
 */
#include "engine/sdk/ad_network/recording_ad_network_sdk.hpp"

#include <vector>

#include "engine/sdk/ad_common/ad_journal.hpp"

namespace engine::sdk::ad_network {

namespace {

constexpr const char* kSdk = "network";

// Builds one request line. An init has neither format nor unit, so it passes nullptr and nullopt;
// key and value stay empty unless the request has a detail worth recording.
void request(Journal& j, const char* op, const char* format, std::optional<std::string> unit,
             std::optional<std::string> key = std::nullopt, std::optional<std::string> value = std::nullopt) {
    AdRequestLine line;
    line.sdk = kSdk;
    line.op = op;
    line.format = format;
    line.unit = std::move(unit);
    line.key = std::move(key);
    line.value = std::move(value);
    recordAdRequest(j, line);
}

// Gives the name of a known code and the bare number for others: 3 becomes "NoFill", 7 becomes
// "7". It compares integers first because errorCodeName would turn an unknown code into
// "InternalError" and hide the real number.
std::string errorName(const AdError& e) {
    for (ErrorCode c : kErrorCodes)
        if (static_cast<int>(c) == e.code) return errorCodeName(c);
    return std::to_string(e.code);
}

class RecordingBannerView final : public BannerView {
public:
    // Subscribes during construction, before the caller has the view, so the journal gets events
    // even if the game never subscribes. The lambdas capture this, which holds because the object
    // is neither copied nor moved and own_ ends the subscription when it is destroyed.
    RecordingBannerView(std::shared_ptr<BannerView> inner, Journal& journal)
        : inner_(std::move(inner)), journal_(journal) {
        BannerCallbacks cb;
        cb.onLoaded = [this] { event("loaded"); };
        cb.onLoadFailed = [this](const AdError& e) { event("load_failed", errorName(e).c_str()); };
        cb.onPaid = [this](const AdValue&) { event("revenue"); };
        cb.onImpression = [this] { event("impression"); };
        cb.onClicked = [this] { event("clicked"); };
        cb.onFullScreenOpened = [this] { event("opened"); };
        cb.onFullScreenClosed = [this] { event("closed"); };
        own_ = inner_->subscribe(std::move(cb));
    }

    void loadAd(const AdRequest& r) override {
        // Set before the request line is written, so this very load is already recorded as
        // "collapsible_banner". The flag is never cleared: later shows, hides and events of this
        // view keep that format, even after a load without the extra.
        if (r.extras.contains("collapsible")) collapsible_ = true;
        std::optional<std::string> key, value;
        if (auto it = r.extras.find("collapsible"); it != r.extras.end()) {
            key = "collapsible";
            value = it->second;
        }
        request(journal_, "load", format(), inner_->adUnitId(), key, value);
        inner_->loadAd(r);
    }
    void show() override {
        request(journal_, "show", format(), inner_->adUnitId());
        inner_->show();
    }
    void hide() override {
        request(journal_, "hide", format(), inner_->adUnitId());
        inner_->hide();
    }
    void destroy() override {
        request(journal_, "destroy", format(), inner_->adUnitId());
        inner_->destroy();
    }
    float heightInPixels() const override { return inner_->heightInPixels(); }
    float widthInPixels() const override { return inner_->widthInPixels(); }
    bool isCollapsible() const override { return inner_->isCollapsible(); }
    std::optional<ResponseInfo> responseInfo() const override { return inner_->responseInfo(); }
    const std::string& adUnitId() const override { return inner_->adUnitId(); }
    // Callers subscribe directly on the inner view, so their callbacks do not pass through this
    // wrapper, and their subscription is separate from own_.
    Subscription subscribe(BannerCallbacks callbacks) override { return inner_->subscribe(std::move(callbacks)); }

private:
    const char* format() const { return collapsible_ ? "collapsible_banner" : "banner"; }
    void event(const char* e, const char* error = nullptr) { recordAdEvent(journal_, kSdk, format(), e, error); }

    std::shared_ptr<BannerView> inner_;
    Journal& journal_;
    // Declared after inner_ so that it is destroyed first: the callbacks are withdrawn while the
    // inner view is still held.
    Subscription own_;
    bool collapsible_ = false;
};

class RecordingAppOpenAd final : public AppOpenAd {
public:
    // Same arrangement as the banner wrapper, but with no load events: this object exists only
    // after a load succeeded, and loadAppOpenAd has already recorded the outcome.
    RecordingAppOpenAd(std::shared_ptr<AppOpenAd> inner, Journal& journal)
        : inner_(std::move(inner)), journal_(journal) {
        AppOpenCallbacks cb;
        cb.onPaid = [this](const AdValue&) { event("revenue"); };
        cb.onImpression = [this] { event("impression"); };
        cb.onClicked = [this] { event("clicked"); };
        cb.onOpened = [this] { event("opened"); };
        cb.onClosed = [this] { event("closed"); };
        cb.onFailedToOpen = [this](const AdError& e) { event("failed_to_open", errorName(e).c_str()); };
        own_ = inner_->subscribe(std::move(cb));
    }

    bool canShowAd() const override { return inner_->canShowAd(); }
    void show() override {
        request(journal_, "show", "app_open", inner_->adUnitId());
        inner_->show();
    }
    void destroy() override {
        request(journal_, "destroy", "app_open", inner_->adUnitId());
        inner_->destroy();
    }
    std::optional<ResponseInfo> responseInfo() const override { return inner_->responseInfo(); }
    const std::string& adUnitId() const override { return inner_->adUnitId(); }
    Subscription subscribe(AppOpenCallbacks callbacks) override { return inner_->subscribe(std::move(callbacks)); }

private:
    void event(const char* e, const char* error = nullptr) { recordAdEvent(journal_, kSdk, "app_open", e, error); }

    std::shared_ptr<AppOpenAd> inner_;
    Journal& journal_;
    Subscription own_;
};

const char* sizeName(const AdSize& s) {
    switch (s.kind) {
        case AdSize::Kind::AnchoredAdaptive: return "anchored_adaptive";
        case AdSize::Kind::Custom: return "custom";
        case AdSize::Kind::Fixed: break;
    }
    return "fixed";
}

}  // namespace

RecordingAdNetworkSdk::RecordingAdNetworkSdk(std::shared_ptr<AdNetworkSdk> inner, Journal& journal)
    : inner_(std::move(inner)), journal_(journal) {}

void RecordingAdNetworkSdk::initialize(std::function<void(const InitializationStatus&)> onComplete) {
    request(journal_, "init", nullptr, std::nullopt);
    // The completion captures the journal's address rather than this, so it can still run after
    // the decorator is gone, as long as the journal exists.
    Journal* journal = &journal_;
    inner_->initialize([journal, onComplete = std::move(onComplete)](const InitializationStatus& status) {
        recordAdEvent(*journal, kSdk, nullptr, "initialized");
        if (onComplete) onComplete(status);
    });
}

std::shared_ptr<BannerView> RecordingAdNetworkSdk::createBannerView(const std::string& adUnitId, AdSize size,
                                                                    AdPosition position) {
    // The view has no request yet, so the format is plain "banner" here even if a later load makes
    // it collapsible. A standard banner gets the size value "fixed 320x50".
    request(journal_, "create", "banner", adUnitId, "size",
            std::string(sizeName(size)) + " " + std::to_string(size.width) + "x" + std::to_string(size.height));
    (void)position;
    return std::make_shared<RecordingBannerView>(inner_->createBannerView(adUnitId, size, position), journal_);
}

void RecordingAdNetworkSdk::loadAppOpenAd(const std::string& adUnitId, const AdRequest& r, AppOpenLoaded callback) {
    request(journal_, "load", "app_open", adUnitId);
    Journal* journal = &journal_;
    inner_->loadAppOpenAd(
        adUnitId, r, [journal, callback = std::move(callback)](std::shared_ptr<AppOpenAd> ad, const AdError* error) {
            // An error wins even if an ad came with it, and a missing ad without an error also
            // counts as a failure. The caller therefore gets exactly one of the two.
            if (error || !ad) {
                // Stands in when the back end gave no error. It lives on this stack frame, so the
                // pointer passed to the callback is good only during the call; a listener that
                // needs the error later must copy it.
                AdError internal{static_cast<int>(ErrorCode::InternalError), "", "no ad", {}};
                const AdError& e = error ? *error : internal;
                recordAdEvent(*journal, kSdk, "app_open", "load_failed", errorName(e).c_str());
                if (callback) callback(nullptr, &e);
                return;
            }
            recordAdEvent(*journal, kSdk, "app_open", "loaded");
            if (callback) callback(std::make_shared<RecordingAppOpenAd>(std::move(ad), *journal), nullptr);
        });
}

}  // namespace engine::sdk::ad_network
