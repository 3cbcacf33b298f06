/*
 * Plays a direct ad-network SDK with banners and app-open ads, following the profile held by the
 * shared AdSimContext. Calls from the game change a small state object and post their answers to
 * the context with a delay and a tag of SDK, format, unit and event. That state is shared between
 * the object the game holds and the callbacks on their way, so an answer can still reach listeners
 * after the object is gone. The SDK itself keeps weak pointers to the states, for the dump and the
 * list of views on screen.
 */
#include "sim/ads/sim_ad_network_sdk.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/platform/device.hpp"
#include "engine/sdk/ad_common/callback_list.hpp"
#include "engine/world/world.hpp"

namespace sim::ads {

namespace {

// Written into the tags and the screen ad made here, and matched again when callbacks are
// cancelled or dumped, because the context's queue also carries other SDKs' callbacks.
constexpr const char* kSdk = "network";
constexpr const char* kDomain = "sim.ads.network";
constexpr float kDpPerInch = 160.0f;

// Pixels per dp: a 160 dpi screen gives 1 and a 480 dpi screen gives 3, so a 50 dp banner is 150
// pixels high on the latter.
float density(AdSimContext& ctx) { return ctx.world().device().dpi() / kDpPerInch; }

// The adapter name is built from the network name and used in both places: "SimNetwork" gives
// "sim.SimNetwork.Adapter".
net::ResponseInfo response(const std::string& networkName, const std::string& creative) {
    return {creative, "sim." + networkName + ".Adapter",
            net::AdapterResponseInfo{"sim." + networkName + ".Adapter", networkName}};
}

// A load that misses: offline, or the profile's error (NoFill by default).
std::optional<net::AdError> loadError(AdSimContext& ctx, const FormatProfile& p) {
    // Being offline is decided first, so no fill is drawn in that case. The profile's error name
    // is dereferenced without a test because readFormat accepts only names this lookup knows.
    net::ErrorCode code;
    if (ctx.offline())
        code = net::ErrorCode::NetworkError;
    else if (!ctx.drawFill(p.fill))
        code = p.error ? *net::errorCodeFromName(*p.error) : net::ErrorCode::NoFill;
    else
        return std::nullopt;
    net::AdError e{static_cast<int>(code), kDomain, net::errorCodeName(code), std::nullopt};
    // A no-fill is an answer from the ad server, so it carries response information.
    if (code == net::ErrorCode::NoFill) e.responseInfo = net::ResponseInfo{"sim-no-fill", "", std::nullopt};
    return e;
}

net::AdValue paid(const FormatProfile& p) {
    return {std::llround(p.revenue * 1'000'000.0), "USD", net::AdValue::Precision::Precise};
}

}  // namespace

// All that is known of one banner. The view and its posted callbacks each hold it by shared
// pointer, so it lasts until the last of them is gone.
struct SimAdNetworkSdk::BannerState {
    std::string unit;
    net::AdSize size;
    net::AdPosition position = net::AdPosition::Bottom;
    // visible is what the game asked for and starts true, whether or not there is an ad; loaded
    // says an ad is in the view. expanded holds only between the full-screen opened and closed
    // callbacks. destroyed is never cleared again.
    bool loading = false, loaded = false, visible = true, destroyed = false, collapsible = false, expanded = false;
    std::optional<net::ResponseInfo> response;
    engine::sdk::CallbackList<net::BannerCallbacks> listeners;
    // The name used for the dump and the views on screen. Load callbacks are tagged "banner" even
    // when the ad turns out collapsible.
    const char* format() const { return collapsible ? "collapsible_banner" : "banner"; }
};

// One app-open ad. It can be shown once: used is set by the first show that gets past the checks
// and is never cleared.
struct SimAdNetworkSdk::AppOpenState {
    std::string unit;
    bool used = false, destroyed = false;
    net::ResponseInfo response;
    engine::sdk::CallbackList<net::AppOpenCallbacks> listeners;
};

namespace {

using BannerState = SimAdNetworkSdk::BannerState;
using AppOpenState = SimAdNetworkSdk::AppOpenState;

class SimBannerView final : public net::BannerView {
public:
    SimBannerView(std::shared_ptr<AdSimContext> ctx, std::shared_ptr<BannerState> s)
        : ctx_(std::move(ctx)), s_(std::move(s)) {}
    // Letting go of the view without calling destroy() withdraws its callbacks in the same way.
    ~SimBannerView() override { cancelUnlessFault(); }

    void loadAd(const net::AdRequest& request) override {
        // A second request during a load is dropped without an answer of its own; the answer under
        // way serves both. loading is cleared when that answer arrives, before the listeners run,
        // so a listener may ask for the next ad from inside its callback.
        if (s_->destroyed || s_->loading) return;
        const FormatProfile& p = ctx_->profile().network.format("banner");
        s_->loading = true;
        const bool wantsCollapsible = request.extras.contains("collapsible");
        // Success or failure is settled now and only delivered later, so going offline during the
        // load time does not change this answer.
        auto err = loadError(*ctx_, p);
        // The callbacks hold the state and not the view, which may be gone by the time they run.
        auto s = s_;
        std::weak_ptr<AdSimContext> weak = ctx_;  // posted into the context: it must not own it
        if (err) {
            // A failed load also clears loaded, so a banner that had an ad before stops counting
            // as on screen.
            ctx_->post(p.loadSeconds, tag("load_failed"), [s, e = *err] {
                s->loading = false;
                s->loaded = false;
                s->listeners.each([&](const net::BannerCallbacks& cb) {
                    if (cb.onLoadFailed) cb.onLoadFailed(e);
                });
            });
            return;
        }
        // Both sides have to agree: a request that asks for a collapsible ad still gets a plain
        // banner when the profile does not offer one.
        const bool collapsible = wantsCollapsible && p.collapsible;
        const std::string creative = ctx_->nextCreativeId();
        // p is captured by copy, so the callback has the network name, revenue and show time as
        // they were at the request.
        ctx_->post(p.loadSeconds, tag("loaded"), [s, weak, p, collapsible, creative] {
            auto ctx = weak.lock();
            if (!ctx) return;
            s->loading = false;
            // The state is complete before any listener hears of it, so isCollapsible() and
            // responseInfo() already describe the new ad inside onLoaded.
            s->loaded = true;
            s->collapsible = collapsible;
            s->response = response(p.networkName, creative);
            s->listeners.each([](const net::BannerCallbacks& cb) {
                if (cb.onLoaded) cb.onLoaded();
            });
            // Tested after onLoaded has run, so a listener that hides the banner there prevents
            // the impression and its revenue. A hidden banner does not open expanded either.
            if (!s->visible) return;
            const net::AdValue v = paid(p);
            s->listeners.each([&](const net::BannerCallbacks& cb) {
                if (cb.onImpression) cb.onImpression();
                if (cb.onPaid) cb.onPaid(v);
            });
            // A collapsible ad opens expanded; the player collapses it after its show time.
            if (!collapsible) return;
            s->expanded = true;
            s->listeners.each([](const net::BannerCallbacks& cb) {
                if (cb.onFullScreenOpened) cb.onFullScreenOpened();
            });
            // Posted under its own format name, which is why cancelUnlessFault has to cancel two
            // names. With show_seconds at 3 the banner collapses three seconds after it opened.
            ctx->post(p.showSeconds, CallbackTag{kSdk, "collapsible_banner", s->unit, "closed"}, [s] {
                // If more than one close is on its way, the first to arrive collapses the banner
                // and the next finds nothing to do.
                if (!s->expanded) return;
                s->expanded = false;
                s->listeners.each([](const net::BannerCallbacks& cb) {
                    if (cb.onFullScreenClosed) cb.onFullScreenClosed();
                });
            });
        });
    }
    // A destroyed banner stays hidden for good.
    void show() override {
        if (!s_->destroyed) s_->visible = true;
    }
    void hide() override { s_->visible = false; }
    // Calling it again does nothing. The flags are set even when the fault lets callbacks through,
    // so the banner leaves the screen in either case.
    void destroy() override {
        if (s_->destroyed) return;
        s_->destroyed = true;
        s_->visible = false;
        cancelUnlessFault();
    }
    // The height of the banner itself, rounded as in viewsOnScreen: 50 dp at 420 dpi is 131.25 and
    // gives 131. An expanded banner still reports this height, not the larger area it covers.
    float heightInPixels() const override { return std::round(static_cast<float>(s_->size.height) * density(*ctx_)); }
    float widthInPixels() const override { return std::round(static_cast<float>(s_->size.width) * density(*ctx_)); }
    // False until an ad has arrived, since only the loaded ad decides it.
    bool isCollapsible() const override { return s_->loaded && s_->collapsible; }
    std::optional<net::ResponseInfo> responseInfo() const override { return s_->response; }
    const std::string& adUnitId() const override { return s_->unit; }
    engine::sdk::Subscription subscribe(net::BannerCallbacks callbacks) override {
        return s_->listeners.add(std::move(callbacks));
    }

private:
    CallbackTag tag(const char* event) const { return {kSdk, "banner", s_->unit, event}; }
    // A destroyed view's callbacks on their way are dropped, unless the fault
    // keeps them coming to whoever still listens.
    void cancelUnlessFault() {
        // The answer to a load and the later collapse are posted under different format names, so
        // both are withdrawn. Cancelling goes by unit id, as the tags carry nothing that
        // identifies a single view.
        if (ctx_->profile().faults.callbackAfterDestroy) return;
        ctx_->cancel(kSdk, "banner", s_->unit);
        ctx_->cancel(kSdk, "collapsible_banner", s_->unit);
    }

    std::shared_ptr<AdSimContext> ctx_;
    std::shared_ptr<BannerState> s_;
};

// Handed out only once a load has succeeded, so it needs no loaded flag; what can still bar a show
// is an earlier show or destroy().
class SimAppOpenAd final : public net::AppOpenAd {
public:
    SimAppOpenAd(std::shared_ptr<AdSimContext> ctx, std::shared_ptr<AppOpenState> s)
        : ctx_(std::move(ctx)), s_(std::move(s)) {}

    bool canShowAd() const override { return !s_->used && !s_->destroyed; }
    void show() override {
        const FormatProfile& p = ctx_->profile().network.format("app_open");
        auto s = s_;
        // The ad on screen and the callbacks on their way live in the
        // context: they reach it weakly, or the context would keep itself
        // (and the game's listeners) alive after the simulation went.
        std::weak_ptr<AdSimContext> weak = ctx_;
        // Every refusal goes through the queue like a normal callback, so the listener is told by
        // a posted call and not from inside show().
        auto fail = [&](net::ErrorCode code, const char* message) {
            ctx_->post(0, tag("failed_to_open"), [s, e = net::AdError{static_cast<int>(code), kDomain, message, {}}] {
                s->listeners.each([&](const net::AppOpenCallbacks& cb) {
                    if (cb.onFailedToOpen) cb.onFailedToOpen(e);
                });
            });
        };
        // The order of these checks decides whether the ad survives. A show refused because the
        // screen is busy leaves it unused and it can be tried again; a display failure from the
        // profile comes after used is set and spends it.
        if (!canShowAd()) return fail(net::ErrorCode::InternalError, "The ad has already been shown or destroyed.");
        if (ctx_->screen().busy()) return fail(net::ErrorCode::InternalError, "Another full-screen ad is showing.");
        s_->used = true;
        if (p.displayFail) return fail(net::ErrorCode::InternalError, "The ad failed to show.");

        ScreenAd ad;
        ad.sdk = kSdk;
        ad.format = "app_open";
        ad.unit = s_->unit;
        ad.network = p.networkName;
        ad.showSeconds = p.showSeconds;
        ad.backgroundedMidway = ctx_->profile().faults.backgroundDuringAd;
        const AdFaults& faults = ctx_->profile().faults;
        // The number of closed callbacks is fixed when the ad opens: 0 when they are lost, 2 when
        // duplicated, otherwise 1. Losing wins when both faults are on. The bool is ignored
        // because an app-open ad gives no reward.
        ad.onClosed = [s, weak, count = faults.lostClosed ? 0 : faults.duplicateHidden ? 2 : 1](bool) {
            auto ctx = weak.lock();
            if (!ctx) return;
            for (int k = 0; k < count; ++k)
                ctx->post(0, CallbackTag{kSdk, "app_open", s->unit, "closed"}, [s] {
                    s->listeners.each([](const net::AppOpenCallbacks& cb) {
                        if (cb.onClosed) cb.onClosed();
                    });
                });
        };
        ad.onClicked = [s, weak] {
            auto ctx = weak.lock();
            if (!ctx) return;
            ctx->post(0, CallbackTag{kSdk, "app_open", s->unit, "clicked"}, [s] {
                s->listeners.each([](const net::AppOpenCallbacks& cb) {
                    if (cb.onClicked) cb.onClicked();
                });
            });
        };
        // The handlers have to be in place by now, because the ad is moved into the screen and the
        // local object is not to be used afterwards.
        ctx_->screen().open(std::move(ad));
        // The screen learns that the ad is displayed before any listener does. Two passes are made
        // so that each listener hears opened before any of them hears of the impression and the
        // payment.
        ctx_->post(0, tag("opened"), [s, weak, v = paid(p)] {
            if (auto ctx = weak.lock()) ctx->screen().displayed();
            s->listeners.each([&](const net::AppOpenCallbacks& cb) {
                if (cb.onOpened) cb.onOpened();
            });
            s->listeners.each([&](const net::AppOpenCallbacks& cb) {
                if (cb.onImpression) cb.onImpression();
                if (cb.onPaid) cb.onPaid(v);
            });
        });
    }
    // Only bars a later show, which is then answered with onFailedToOpen; an ad already on screen
    // is not closed here.
    void destroy() override { s_->destroyed = true; }
    std::optional<net::ResponseInfo> responseInfo() const override { return s_->response; }
    const std::string& adUnitId() const override { return s_->unit; }
    engine::sdk::Subscription subscribe(net::AppOpenCallbacks callbacks) override {
        return s_->listeners.add(std::move(callbacks));
    }

private:
    CallbackTag tag(const char* event) const { return {kSdk, "app_open", s_->unit, event}; }
    std::shared_ptr<AdSimContext> ctx_;
    std::shared_ptr<AppOpenState> s_;
};

}  // namespace

// Callers wait in a list until the one posted completion serves them together. If the profile says
// the SDK never initialises, they stay in that list.
void SimAdNetworkSdk::initialize(std::function<void(const net::InitializationStatus&)> onComplete) {
    const auto& p = ctx_->profile();
    if (initialized_) {
        // Initialising again completes again, at once.
        ctx_->post(0, CallbackTag{kSdk, "", "", "initialized"}, [onComplete] {
            if (onComplete) onComplete(net::InitializationStatus{{{"sim.Adapter", true}}});
        });
        return;
    }
    // Queued before the test below, so a caller that arrives while initialisation is under way is
    // answered with the first one.
    waiting_.push_back(std::move(onComplete));
    if (initializing_ || !p.network.initSeconds) return;  // null: never completes
    initializing_ = true;
    ctx_->post(*p.network.initSeconds + p.faults.slowInit, CallbackTag{kSdk, "", "", "initialized"}, [this] {
        initialized_ = true;
        initializing_ = false;
        // The list is taken over before the calls, and initialized_ is already true, so a callback
        // that calls initialize() again gets a fresh posted answer and does not touch the list
        // being walked.
        auto waiting = std::move(waiting_);
        waiting_.clear();
        const net::InitializationStatus status{{{"sim.Adapter", true}}};
        for (auto& cb : waiting)
            if (cb) cb(status);
    });
}

// 1080 pixels at 480 dpi give 360 dp; a fraction is cut off, so the result never exceeds the real
// width.
int SimAdNetworkSdk::screenWidthDp() const {
    return static_cast<int>(static_cast<float>(ctx_->world().device().screenWidth()) / density(*ctx_));
}

// Height for the current orientation: about a sixth of the width, 50 to 90 dp.
net::AdSize SimAdNetworkSdk::anchoredAdaptiveBannerSize(int widthDp) const {
    // A width of 360 gives 56.25 and so 56; 300 gives 47 and is raised to 50; 728 gives 114 and is
    // lowered to 90.
    const int h = std::clamp(static_cast<int>(std::lround(widthDp / 6.4)), 50, 90);
    return {widthDp, h, net::AdSize::Kind::AnchoredAdaptive};
}

std::shared_ptr<net::BannerView> SimAdNetworkSdk::createBannerView(const std::string& adUnitId, net::AdSize size,
                                                                   net::AdPosition position) {
    auto s = std::make_shared<BannerState>();
    s->unit = adUnitId;
    s->size = size;
    s->position = position;
    // Entries of banners nobody holds any more are removed here, which keeps the list from growing
    // with each new view.
    std::erase_if(banners_, [](const auto& w) { return w.expired(); });
    banners_.push_back(s);
    return std::make_shared<SimBannerView>(ctx_, std::move(s));
}

// The request's contents have no influence here. The callback gets either an ad and no error, or
// no ad and an error.
void SimAdNetworkSdk::loadAppOpenAd(const std::string& adUnitId, const net::AdRequest&, AppOpenLoaded callback) {
    const FormatProfile& p = ctx_->profile().network.format("app_open");
    std::weak_ptr<AdSimContext> weak = ctx_;  // posted into the context: it must not own it
    // The error lives inside the posted callback, so the pointer is good only during the call; a
    // receiver that wants to keep it has to copy it.
    if (auto err = loadError(*ctx_, p)) {
        ctx_->post(p.loadSeconds, CallbackTag{kSdk, "app_open", adUnitId, "load_failed"},
                   [callback, e = *err] { callback(nullptr, &e); });
        return;
    }
    auto s = std::make_shared<AppOpenState>();
    s->unit = adUnitId;
    s->response = response(p.networkName, ctx_->nextCreativeId());
    std::erase_if(appOpens_, [](const auto& w) { return w.expired(); });
    appOpens_.push_back(s);
    // The callback owns the state until it runs, since the SDK's own list would not keep it alive.
    // After that the ad object handed over does.
    ctx_->post(p.loadSeconds, CallbackTag{kSdk, "app_open", adUnitId, "loaded"},
               [weak, s, callback] {
                   if (auto ctx = weak.lock()) callback(std::make_shared<SimAppOpenAd>(ctx, s), nullptr);
               });
}

// Expanded, a collapsible banner covers the lower (or upper) part of the
// screen from its own edge: a third of the screen, and never less than the
// banner itself.
constexpr float kExpandedShare = 1.0f / 3.0f;

// Works out rectangles in pixels, with the origin at the top left. Banners that are hidden,
// destroyed or still without an ad are left out.
std::vector<ViewOnScreen> SimAdNetworkSdk::viewsOnScreen() const {
    std::vector<ViewOnScreen> views;
    const auto& dev = ctx_->world().device();
    const float sw = static_cast<float>(dev.screenWidth()), sh = static_cast<float>(dev.screenHeight());
    const float d = density(*ctx_);
    for (const auto& weak : banners_) {
        auto s = weak.lock();
        if (!s || s->destroyed || !s->visible || !s->loaded) continue;
        const float w = std::round(static_cast<float>(s->size.width) * d);
        float h = std::round(static_cast<float>(s->size.height) * d);
        using P = net::AdPosition;
        const bool top = s->position == P::Top || s->position == P::TopLeft || s->position == P::TopRight;
        const bool left = s->position == P::TopLeft || s->position == P::BottomLeft;
        const bool right = s->position == P::TopRight || s->position == P::BottomRight;
        // On a screen 2400 pixels high the expanded ad covers 800 of them, while the collapsed
        // banner may be 150. The height is settled before y, so a bottom banner grows upwards: y
        // is 1600 and not 2250.
        if (s->expanded) h = std::max(h, std::round(sh * kExpandedShare));
        // Positions named neither left nor right are centred: a 960 pixel banner on a 1080 pixel
        // screen starts at 60.
        const float x = left ? 0 : right ? sw - w : (sw - w) * 0.5f;
        const float y = top ? 0 : s->position == P::Center ? (sh - h) * 0.5f : sh - h;
        views.push_back({kSdk, s->format(), s->unit, "", x, y, w, h, s->expanded});
    }
    return views;
}

// Gives the state as JSON. Banners and app-open ads are listed as long as something still holds
// their state, so a destroyed or used one can still appear.
engine::ojson SimAdNetworkSdk::dump() const {
    engine::ojson banners = engine::ojson::array();
    for (const auto& w : banners_)
        if (auto s = w.lock())
            banners.push_back({{"unit", s->unit},
                               {"format", s->format()},
                               {"loaded", s->loaded},
                               {"loading", s->loading},
                               // On screen, as a phone shows it: shown and with an ad in it.
                               {"visible", s->visible && s->loaded && !s->destroyed},
                               {"shown", s->visible},
                               {"destroyed", s->destroyed},
                               {"expanded", s->expanded}});
    engine::ojson appOpens = engine::ojson::array();
    const ScreenAd* onScreen = ctx_->screen().ad();
    for (const auto& w : appOpens_)
        if (auto s = w.lock())
            appOpens.push_back({{"unit", s->unit},
                                {"loaded", !s->used && !s->destroyed},
                                {"showing", onScreen && onScreen->sdk == kSdk && onScreen->unit == s->unit}});
    engine::ojson pending = engine::ojson::array();
    // The queue is shared, so only this SDK's callbacks are picked out.
    for (const auto& p : ctx_->pending())
        if (p.tag.sdk == kSdk)
            pending.push_back({{"format", p.tag.format}, {"unit", p.tag.unit}, {"event", p.tag.event}, {"due", p.due}});
    return {{"initialized", initialized_},
            {"banner", std::move(banners)},
            {"app_open", std::move(appOpens)},
            {"pending", std::move(pending)}};
}

}  // namespace sim::ads
