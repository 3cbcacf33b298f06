/*
 * Plays a mediation SDK: banner-like views and full-screen ads, kept as one Unit for each pair of
 * format and ad unit id. Views are created, loaded, shown and destroyed by id; full-screen ads go
 * from loadAd through showAd to the shared screen, which reports back to closeFullscreen. Answers
 * are posted to the AdSimContext with a tag and reach the listeners of the format concerned.
 * Posted callbacks capture the format and id and look the Unit up again when they run, because it
 * may have been changed or destroyed meanwhile.
 */
#include "sim/ads/sim_mediation_sdk.hpp"

#include <nlohmann/json.hpp>

#include "engine/platform/device.hpp"
#include "engine/world/world.hpp"

namespace sim::ads {

using engine::sdk::Subscription;
using med::AdFormat;

namespace {
constexpr const char* kSdk = "mediation";
constexpr float kDpPerInch = 160.0f;
}  // namespace

SimMediationSdk::SimMediationSdk(std::shared_ptr<AdSimContext> ctx) : ctx_(std::move(ctx)) {}

// The list is walked when the initialisation started by initializeSdk completes, so a listener has
// to be added before that moment to hear of it.
Subscription SimMediationSdk::onSdkInitialized(std::function<void(const med::SdkConfiguration&)> callback) {
    return initListeners_.add(std::move(callback));
}

void SimMediationSdk::initializeSdk() {
    const auto& p = ctx_->profile();
    if (initialized_ || initializing_ || !p.mediation.initSeconds) return;  // null: never initialises
    initializing_ = true;
    // Initialisation belongs to no format. Banner only fills the parameter, and post leaves the
    // format out of the tag for this event. The slow_init fault is added to the profile's own
    // time: 1 second and a fault of 4 complete after 5.
    post(AdFormat::Banner, "", "initialized", *p.mediation.initSeconds + p.faults.slowInit, [this] {
        initialized_ = true;
        initializing_ = false;
        med::SdkConfiguration config{"US", false};
        initListeners_.each([&](const auto& cb) {
            if (cb) cb(config);
        });
    });
}

// A listener hears about every unit of its format and tells them apart by the id passed to each
// callback.
Subscription SimMediationSdk::subscribe(AdFormat format, med::AdCallbacks callbacks) {
    return lists_[static_cast<int>(format)].add(std::move(callbacks));
}

// Finds the unit or makes it. Settings such as placement or width can therefore be given before
// createAdView and are kept; created tells whether the view itself was made.
SimMediationSdk::Unit& SimMediationSdk::unit(AdFormat format, const std::string& id) {
    Unit& u = units_[{static_cast<int>(format), id}];
    u.format = format;
    u.id = id;
    return u;
}

// Looks without making an entry, for const queries and for callbacks that must not bring a
// destroyed unit back.
const SimMediationSdk::Unit* SimMediationSdk::find(AdFormat format, const std::string& id) const {
    auto it = units_.find({static_cast<int>(format), id});
    return it == units_.end() ? nullptr : &it->second;
}

// The SDK's format name is also the key in the profile, so the two spellings have to match; a
// format the profile does not mention gets the default settings.
const FormatProfile& SimMediationSdk::profile(AdFormat format) const {
    return ctx_->profile().mediation.format(med::adFormatName(format));
}

// A snapshot by value, which callbacks can carry along while the unit goes on changing.
med::AdInfo SimMediationSdk::info(const Unit& u) const {
    const FormatProfile& p = profile(u.format);
    med::AdInfo i;
    i.adUnitIdentifier = u.id;
    i.adFormat = med::adInfoFormat(u.format);
    i.networkName = p.networkName;
    i.networkPlacement = std::string("sim_") + med::adFormatName(u.format);
    i.placement = u.placement;
    i.creativeIdentifier = u.creative;
    i.revenue = p.revenue;
    i.revenuePrecision = "exact";
    return i;
}

// event is compared as text, since comparing the two pointers would not reliably tell whether the
// names are equal.
void SimMediationSdk::post(AdFormat format, const std::string& unit, const char* event, double delay,
                           std::function<void()> fn) {
    ctx_->post(delay,
               CallbackTag{kSdk, event == std::string("initialized") ? "" : med::adFormatName(format), unit, event},
               std::move(fn));
}

// A load answers after the format's latency: loaded, or failed with the
// profile's error (NoNetwork when the device is offline, NoFill on a miss).
void SimMediationSdk::startLoad(Unit& u) {
    // A request made while a load is under way shares its answer.
    if (u.loading) return;
    u.loading = true;
    const FormatProfile& p = profile(u.format);
    // Copies for the callbacks: a reference to the unit must not be captured, as destroyAdView can
    // erase it before they run.
    const AdFormat format = u.format;
    const std::string id = u.id;
    std::optional<med::ErrorCode> error;
    // The first condition that holds names the error. The fill is drawn last, so neither an
    // uninitialised SDK nor an offline device uses up a draw.
    if (!initialized_)
        error = med::ErrorCode::Unspecified;
    else if (ctx_->offline())
        error = med::ErrorCode::NoNetwork;
    else if (!ctx_->drawFill(p.fill))
        error = p.error ? *med::errorCodeFromName(*p.error) : med::ErrorCode::NoFill;
    if (error) {
        post(format, id, "load_failed", p.loadSeconds, [this, format, id, code = *error] {
            Unit& v = unit(format, id);
            v.loading = false;
            v.loaded = false;
            // Unspecified can also come from the profile's error name, so the special message is
            // used only when the SDK is still uninitialised as the answer arrives.
            med::ErrorInfo e{code, code == med::ErrorCode::Unspecified && !initialized_ ? "SDK not initialized"
                                                                                        : med::errorCodeName(code)};
            emit(format, [&](const med::AdCallbacks& cb) {
                if (cb.onLoadFailed) cb.onLoadFailed(id, e);
            });
        });
        return;
    }
    // The creative id is assigned before the info is built, so onLoaded already reports the new
    // ad.
    post(format, id, "loaded", p.loadSeconds, [this, format, id] {
        Unit& v = unit(format, id);
        v.loading = false;
        v.loaded = true;
        v.creative = ctx_->nextCreativeId();
        const med::AdInfo i = info(v);
        emit(format, [&](const med::AdCallbacks& cb) {
            if (cb.onLoaded) cb.onLoaded(id, i);
        });
        // A view on screen makes an impression when its ad arrives.
        if (v.visible)
            emit(format, [&](const med::AdCallbacks& cb) {
                if (cb.onRevenuePaid) cb.onRevenuePaid(id, i);
            });
    });
}

// ---- views

void SimMediationSdk::createAdView(AdFormat format, const std::string& adUnitId, med::AdViewPosition position) {
    // Creating an existing view again moves it and keeps its ad. Clearing the point makes the
    // anchor count again, because adViewLayout prefers a point when there is one.
    Unit& u = unit(format, adUnitId);
    u.created = true;
    u.anchor = position;
    u.at.reset();
}

void SimMediationSdk::createAdView(AdFormat format, const std::string& adUnitId, float x, float y) {
    Unit& u = unit(format, adUnitId);
    u.created = true;
    // The point is in dp; adViewLayout turns it into pixels.
    u.at = std::make_pair(x, y);
}

void SimMediationSdk::setBannerWidth(const std::string& adUnitId, float width) {
    unit(AdFormat::Banner, adUnitId).width = width;
}

void SimMediationSdk::setAdViewPlacement(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    unit(format, adUnitId).placement = placement;
}

void SimMediationSdk::setAdViewExtraParameter(AdFormat format, const std::string& adUnitId, const std::string& key,
                                              const std::string& value) {
    unit(format, adUnitId).extras[key] = value;
}

void SimMediationSdk::setBannerBackgroundColor(const std::string& adUnitId, engine::Color color) {
    unit(AdFormat::Banner, adUnitId).background = color;
}

void SimMediationSdk::loadAdView(AdFormat format, const std::string& adUnitId) {
    Unit& u = unit(format, adUnitId);
    // A view that was never created is ignored. Unlike loadAd, this fetches again even when an ad
    // is already there, which refreshes the view.
    if (u.created) startLoad(u);
}

void SimMediationSdk::showAdView(AdFormat format, const std::string& adUnitId) {
    Unit& u = unit(format, adUnitId);
    if (!u.created) return;  // the SDK ignores views it never made
    // Remembered because only the change from hidden to shown makes an impression; showing a
    // visible view again pays nothing.
    const bool wasVisible = u.visible;
    u.visible = true;
    if (!u.loaded) {
        // No revenue is posted on this path: visible is already set, so the arriving ad makes the
        // impression itself.
        startLoad(u);
    } else if (!wasVisible) {
        const std::string id = adUnitId;
        post(format, id, "revenue", 0, [this, format, id] {
            // The view may have been destroyed or hidden since the call, and then there is no
            // impression to pay for. find is used so that a destroyed view is not made anew.
            const Unit* v = find(format, id);
            if (!v || !v->visible) return;
            const med::AdInfo i = info(*v);
            emit(format, [&](const med::AdCallbacks& cb) {
                if (cb.onRevenuePaid) cb.onRevenuePaid(id, i);
            });
        });
    }
}

// The ad stays loaded, so the next show needs no fetch and counts as a new impression.
void SimMediationSdk::hideAdView(AdFormat format, const std::string& adUnitId) {
    unit(format, adUnitId).visible = false;
}

// Without the fault, a destroyed view's callbacks on their way are dropped;
// with it they still come, as some SDK versions do, to whoever still listens.
void SimMediationSdk::destroyAdView(AdFormat format, const std::string& adUnitId) {
    // Everything about the view goes with the entry, including its placement and width, so it has
    // to be created again before it can load or show.
    units_.erase({static_cast<int>(format), adUnitId});
    if (!ctx_->profile().faults.callbackAfterDestroy) ctx_->cancel(kSdk, med::adFormatName(format), adUnitId);
}

// The view's rectangle in pixels, or an empty one when nothing is on screen. An MREC is 300 by 250
// dp; a banner is 50 dp high and as wide as was set, so 320 dp at a density of 3 gives 960 by 150.
med::Rect SimMediationSdk::adViewLayout(AdFormat format, const std::string& adUnitId) const {
    const Unit* u = find(format, adUnitId);
    if (!u || !u->created || !u->loaded || !u->visible) return {};
    const float d = screenDensity();
    const float w = (format == AdFormat::Mrec ? 300.0f : u->width) * d;
    const float h = (format == AdFormat::Mrec ? 250.0f : 50.0f) * d;
    const auto& dev = ctx_->world().device();
    const float sw = static_cast<float>(dev.screenWidth()), sh = static_cast<float>(dev.screenHeight());
    if (u->at) return {u->at->first * d, u->at->second * d, w, h};
    // Relies on the anchor values running row by row through a 3 by 3 grid from the top left.
    // Value 7 has column 7 % 3 = 1 and row 7 / 3 = 2, which is bottom centre. Reordering the
    // enumerators would move the views.
    const int a = static_cast<int>(u->anchor);
    const float x = (a % 3 == 0) ? 0 : (a % 3 == 1) ? (sw - w) * 0.5f : sw - w;
    const float y = (a / 3 == 0) ? 0 : (a / 3 == 1) ? (sh - h) * 0.5f : sh - h;
    return {x, y, w, h};
}

std::vector<ViewOnScreen> SimMediationSdk::viewsOnScreen() const {
    std::vector<ViewOnScreen> views;
    for (const auto& [key, u] : units_) {
        // Full-screen units live in the same map but are drawn by the shared screen, so they are
        // passed over.
        if (med::isFullscreen(u.format)) continue;
        const med::Rect r = adViewLayout(u.format, u.id);  // zero-sized unless shown with an ad
        if (r.width <= 0 && r.height <= 0) continue;
        views.push_back({kSdk, med::adFormatName(u.format), u.id, u.placement, r.x, r.y, r.width, r.height, false});
    }
    return views;
}

float SimMediationSdk::screenDensity() const { return ctx_->world().device().dpi() / kDpPerInch; }

// ---- full-screen formats

void SimMediationSdk::loadAd(AdFormat format, const std::string& adUnitId) {
    Unit& u = unit(format, adUnitId);
    if (u.loaded) {
        // Asking again for a loaded ad answers loaded again, without a new
        // fetch. Every request gets its answer: when a show used the ad up
        // before this one came, the request fetches a new ad after all.
        const std::string id = adUnitId;
        post(format, id, "loaded", 0, [this, format, id] {
            // The lookup by count comes first because unit() would create an entry for one
            // destroyed in the meantime.
            Unit* v = units_.count({static_cast<int>(format), id}) ? &unit(format, id) : nullptr;
            if (!v) return;
            if (!v->loaded) {
                startLoad(*v);
                return;
            }
            const med::AdInfo i = info(*v);
            emit(format, [&](const med::AdCallbacks& cb) {
                if (cb.onLoaded) cb.onLoaded(id, i);
            });
        });
        return;
    }
    startLoad(u);
}

// Asking about an unknown unit answers false and leaves no entry behind.
bool SimMediationSdk::isAdReady(AdFormat format, const std::string& adUnitId) const {
    const Unit* u = find(format, adUnitId);
    return initialized_ && u && u->loaded;
}

// Posted with no delay, so a refused show is reported through the queue, as a successful one is.
void SimMediationSdk::displayFailed(AdFormat format, const std::string& id, med::ErrorCode code) {
    post(format, id, "display_failed", 0, [this, format, id, code] {
        Unit& v = unit(format, id);
        const med::AdInfo i = info(v);
        const med::ErrorInfo e{code, med::errorCodeName(code)};
        emit(format, [&](const med::AdCallbacks& cb) {
            if (cb.onDisplayFailed) cb.onDisplayFailed(id, e, i);
        });
    });
}

void SimMediationSdk::showAd(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    Unit& u = unit(format, adUnitId);
    // Both refusals come before the unit is touched, so an ad that is loaded while another is on
    // screen remains ready for a later show.
    if (ctx_->screen().busy()) return displayFailed(format, adUnitId, med::ErrorCode::FullscreenAdAlreadyShowing);
    if (!initialized_ || !u.loaded) return displayFailed(format, adUnitId, med::ErrorCode::FullscreenAdNotReady);
    u.loaded = false;  // a shown ad is used up
    u.placement = placement;
    const FormatProfile& p = profile(format);
    // Comes after the ad was marked as used, so a display failure costs the ad and a new load is
    // needed.
    if (p.displayFail) return displayFailed(format, adUnitId, med::ErrorCode::Unspecified);

    // Taken once and shared by the displayed, revenue and clicked callbacks, so they describe this
    // ad even if the unit loads another while it is on screen.
    const med::AdInfo i = info(u);
    const std::string id = adUnitId;
    ScreenAd ad;
    ad.sdk = kSdk;
    ad.format = med::adFormatName(format);
    ad.unit = id;
    ad.placement = placement;
    ad.network = p.networkName;
    ad.showSeconds = p.showSeconds;
    // Only a rewarded ad can be left early by the profile; for other formats the flag is always
    // true.
    ad.watchToEnd = format != AdFormat::Rewarded || p.watchToEnd;
    ad.backgroundedMidway = ctx_->profile().faults.backgroundDuringAd;
    ad.onClosed = [this, format, id](bool earned) { closeFullscreen(format, id, earned); };
    ad.onClicked = [this, format, id, i] {
        post(format, id, "clicked", 0, [this, format, id, i] {
            emit(format, [&](const med::AdCallbacks& cb) {
                if (cb.onClicked) cb.onClicked(id, i);
            });
        });
    };
    // The ad is moved away here, so everything it needs, including both handlers, has to be set
    // above.
    ctx_->screen().open(std::move(ad));
    // The screen is told first. Then all listeners hear displayed before any of them hears about
    // revenue, which is why there are two passes.
    post(format, id, "displayed", 0, [this, format, id, i] {
        ctx_->screen().displayed();
        emit(format, [&](const med::AdCallbacks& cb) {
            if (cb.onDisplayed) cb.onDisplayed(id, i);
        });
        emit(format, [&](const med::AdCallbacks& cb) {
            if (cb.onRevenuePaid) cb.onRevenuePaid(id, i);
        });
    });
}

// The closing callbacks, in the order the profile's faults say: normally the
// reward (when earned) and then hidden.
void SimMediationSdk::closeFullscreen(AdFormat format, const std::string& id, bool earned) {
    // The faults are read as the ad closes, and each callback is posted on its own, so the order
    // of the calls below is the order in which they are queued.
    const AdFaults& f = ctx_->profile().faults;
    const med::AdInfo i = info(unit(format, id));
    auto hidden = [this, format, id, i] {
        post(format, id, "hidden", 0, [this, format, id, i] {
            emit(format, [&](const med::AdCallbacks& cb) {
                if (cb.onHidden) cb.onHidden(id, i);
            });
        });
    };
    auto reward = [this, format, id, i] {
        post(format, id, "reward", 0, [this, format, id, i] {
            const med::Reward r{"coins", 1};
            emit(format, [&](const med::AdCallbacks& cb) {
                if (cb.onReceivedReward) cb.onReceivedReward(id, r, i);
            });
        });
    };
    // Closing any other format as earned gives no reward.
    const bool rewards = earned && format == AdFormat::Rewarded;
    // The counts combine freely: with both duplicate faults and the late reward, hidden, hidden,
    // reward, reward are queued. A lost hidden wins over a duplicated one, and the reward still
    // comes.
    const int rewardCount = rewards ? (f.duplicateReward ? 2 : 1) : 0;
    const int hiddenCount = f.lostHidden ? 0 : f.duplicateHidden ? 2 : 1;
    if (!f.rewardAfterHidden)
        for (int k = 0; k < rewardCount; ++k) reward();
    for (int k = 0; k < hiddenCount; ++k) hidden();
    if (f.rewardAfterHidden)
        for (int k = 0; k < rewardCount; ++k) reward();
}

// Gives the state as JSON, with units grouped by format.
engine::ojson SimMediationSdk::dump() const {
    engine::ojson formats = engine::ojson::object();
    // Each format gets an array up front, so one without units shows as an empty list and is not
    // missing.
    for (AdFormat f : med::kAdFormats) formats[med::adFormatName(f)] = engine::ojson::array();
    const ScreenAd* onScreen = ctx_->screen().ad();
    for (const auto& [key, u] : units_) {
        engine::ojson pending = engine::ojson::array();
        // The tag has to match in SDK, unit and format, as one id may be used for several formats.
        // The initialisation callback has no format and so appears under no unit.
        for (const auto& p : ctx_->pending())
            if (p.tag.sdk == kSdk && p.tag.unit == u.id && p.tag.format == med::adFormatName(u.format))
                pending.push_back(p.tag.event);
        engine::ojson s = {{"unit", u.id}, {"loaded", u.loaded}, {"loading", u.loading}};
        // Views and full-screen ads are described by different fields: a view reports whether it
        // was created and shown, a full-screen unit whether its ad is the one on the shared
        // screen.
        if (!med::isFullscreen(u.format)) {
            s["created"] = u.created;
            s["visible"] = u.created && u.loaded && u.visible;  // on screen, as a phone shows it
            s["shown"] = u.visible;
        } else {
            s["showing"] = onScreen && onScreen->sdk == kSdk && onScreen->unit == u.id &&
                           onScreen->format == med::adFormatName(u.format);
        }
        s["placement"] = u.placement;
        s["pending"] = std::move(pending);
        formats[med::adFormatName(u.format)].push_back(std::move(s));
    }
    return {{"initialized", initialized_},
            {"consent", consent_},
            {"do_not_sell", doNotSell_},
            {"debugger_shown", debuggerShown_},
            {"formats", std::move(formats)}};
}

}  // namespace sim::ads
