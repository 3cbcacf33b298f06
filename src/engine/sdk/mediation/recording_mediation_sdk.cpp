/*
 * Wraps a mediation back end so that its traffic leaves a trace in the journal. Outgoing commands
 * go through request(), which writes one line, and then to the inner SDK; callbacks come back
 * through listeners subscribed in the constructor, which write event lines. The line is written
 * before forwarding, because a back end that answers inside the call would otherwise put its
 * answer ahead of the request. The placement map is the state shared between calls:
 * setAdViewPlacement fills it, later view requests read it, and destroyAdView removes the entry.
 */
#include "engine/sdk/mediation/recording_mediation_sdk.hpp"

#include <cstdio>

#include "engine/sdk/ad_common/ad_journal.hpp"

namespace engine::sdk::mediation {

namespace {

constexpr const char* kSdk = "mediation";

std::string boolText(bool b) { return b ? "true" : "false"; }

// %g keeps six significant digits and drops trailing zeros: 320.0 becomes "320", 12.5 stays "12.5"
// and 1234567 becomes "1.23457e+06". Its longest output fits well within the 32 bytes.
std::string numberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

// inner must not be null, since it is used at once to subscribe, and the journal must outlive this
// object because only a reference is kept. The listeners capture this, so their subscriptions are
// stored in own_, in the object they point to.
RecordingMediationSdk::RecordingMediationSdk(std::shared_ptr<MediationSdk> inner, Journal& journal)
    : inner_(std::move(inner)), journal_(journal) {
    own_.push_back(inner_->onSdkInitialized(
        [this](const SdkConfiguration&) { recordAdEvent(journal_, kSdk, nullptr, "initialized"); }));
    for (AdFormat f : kAdFormats) {
        // Points to a string literal, so the lambdas can keep the pointer by value after the loop
        // has moved on.
        const char* fmt = adFormatName(f);
        // Builds a listener that journals only the format and the event name, for the callbacks
        // that take a unit and an AdInfo. Failures and rewards have other signatures and get their
        // own lambdas below.
        auto plain = [this, fmt](const char* event) {
            return [this, fmt, event](const std::string&, const AdInfo&) { recordAdEvent(journal_, kSdk, fmt, event); };
        };
        AdCallbacks cb;
        cb.onLoaded = plain("loaded");
        // Only the code's name is journaled, such as "NoFill"; the message and the mediated
        // network's details are left out.
        cb.onLoadFailed = [this, fmt](const std::string&, const ErrorInfo& e) {
            recordAdEvent(journal_, kSdk, fmt, "load_failed", errorCodeName(e.code));
        };
        cb.onDisplayed = plain("displayed");
        cb.onDisplayFailed = [this, fmt](const std::string&, const ErrorInfo& e, const AdInfo&) {
            recordAdEvent(journal_, kSdk, fmt, "display_failed", errorCodeName(e.code));
        };
        cb.onHidden = plain("hidden");
        cb.onClicked = plain("clicked");
        cb.onRevenuePaid = plain("revenue");
        cb.onReceivedReward = [this, fmt](const std::string&, const Reward&, const AdInfo&) {
            recordAdEvent(journal_, kSdk, fmt, "reward");
        };
        own_.push_back(inner_->subscribe(f, std::move(cb)));
    }
}

// Shared writer of the request lines. An absent format becomes a null pointer and the other absent
// optionals stay absent, which differs from an empty string: an empty placement is still handed on
// as a value.
void RecordingMediationSdk::request(const char* op, std::optional<AdFormat> format, std::optional<std::string> unit,
                                    std::optional<std::string> placement, std::optional<std::string> key,
                                    std::optional<std::string> value) {
    AdRequestLine line;
    line.sdk = kSdk;
    line.op = op;
    line.format = format ? adFormatName(*format) : nullptr;
    line.placement = std::move(placement);
    line.unit = std::move(unit);
    line.key = std::move(key);
    line.value = std::move(value);
    recordAdRequest(journal_, line);
}

// Gives nothing when no placement was set for this format and unit, or when the view was destroyed
// since. It uses find because a lookup must not insert an empty placement.
std::optional<std::string> RecordingMediationSdk::placementOf(AdFormat format, const std::string& unit) const {
    auto it = placements_.find({static_cast<int>(format), unit});
    if (it == placements_.end()) return std::nullopt;
    return it->second;
}

void RecordingMediationSdk::setHasUserConsent(bool consent) {
    // The privacy flags share the "set_extra" operation with free-form parameters, so a reader of
    // the journal tells them apart by the key.
    request("set_extra", std::nullopt, std::nullopt, std::nullopt, "has_user_consent", boolText(consent));
    inner_->setHasUserConsent(consent);
}

void RecordingMediationSdk::setDoNotSell(bool doNotSell) {
    request("set_extra", std::nullopt, std::nullopt, std::nullopt, "do_not_sell", boolText(doNotSell));
    inner_->setDoNotSell(doNotSell);
}

void RecordingMediationSdk::setExtraParameter(const std::string& key, const std::string& value) {
    request("set_extra", std::nullopt, std::nullopt, std::nullopt, key, value);
    inner_->setExtraParameter(key, value);
}

// Passed through without a line of its own: the constructor's listener already journals the event
// once, however many callers subscribe.
Subscription RecordingMediationSdk::onSdkInitialized(std::function<void(const SdkConfiguration&)> callback) {
    return inner_->onSdkInitialized(std::move(callback));
}

void RecordingMediationSdk::initializeSdk() {
    request("init", std::nullopt, std::nullopt);
    inner_->initializeSdk();
}

void RecordingMediationSdk::showMediationDebugger() {
    request("debugger", std::nullopt, std::nullopt);
    inner_->showMediationDebugger();
}

Subscription RecordingMediationSdk::subscribe(AdFormat format, AdCallbacks callbacks) {
    return inner_->subscribe(format, std::move(callbacks));
}

void RecordingMediationSdk::createAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position) {
    request("create", format, adUnitId, std::nullopt, "position", adViewPositionName(position));
    inner_->createAdView(format, adUnitId, position);
}

void RecordingMediationSdk::createAdView(AdFormat format, const std::string& adUnitId, float x, float y) {
    // Coordinates share the "position" key with the anchored overload: x 12.5 and y 40 give
    // "12.5,40", where an anchor gives a name such as "top_center".
    request("create", format, adUnitId, std::nullopt, "position", numberText(x) + "," + numberText(y));
    inner_->createAdView(format, adUnitId, x, y);
}

void RecordingMediationSdk::setBannerWidth(const std::string& adUnitId, float width) {
    // The call itself carries no format, so the line supplies Banner.
    request("set_extra", AdFormat::Banner, adUnitId, std::nullopt, "width", numberText(width));
    inner_->setBannerWidth(adUnitId, width);
}

void RecordingMediationSdk::setAdViewPlacement(AdFormat format, const std::string& adUnitId,
                                               const std::string& placement) {
    // Remembered because the later load, show, hide and destroy calls do not carry the placement
    // themselves. A second call for the same view replaces the first.
    placements_[{static_cast<int>(format), adUnitId}] = placement;
    request("set_placement", format, adUnitId, placement);
    inner_->setAdViewPlacement(format, adUnitId, placement);
}

void RecordingMediationSdk::setAdViewExtraParameter(AdFormat format, const std::string& adUnitId,
                                                    const std::string& key, const std::string& value) {
    request("set_extra", format, adUnitId, std::nullopt, key, value);
    inner_->setAdViewExtraParameter(format, adUnitId, key, value);
}

void RecordingMediationSdk::setBannerBackgroundColor(const std::string& adUnitId, Color c) {
    request("set_extra", AdFormat::Banner, adUnitId, std::nullopt, "background_color",
            numberText(c.r) + "," + numberText(c.g) + "," + numberText(c.b) + "," + numberText(c.a));
    inner_->setBannerBackgroundColor(adUnitId, c);
}

void RecordingMediationSdk::loadAdView(AdFormat format, const std::string& adUnitId) {
    request("load", format, adUnitId, placementOf(format, adUnitId));
    inner_->loadAdView(format, adUnitId);
}

void RecordingMediationSdk::showAdView(AdFormat format, const std::string& adUnitId) {
    request("show", format, adUnitId, placementOf(format, adUnitId));
    inner_->showAdView(format, adUnitId);
}

void RecordingMediationSdk::hideAdView(AdFormat format, const std::string& adUnitId) {
    request("hide", format, adUnitId, placementOf(format, adUnitId));
    inner_->hideAdView(format, adUnitId);
}

void RecordingMediationSdk::destroyAdView(AdFormat format, const std::string& adUnitId) {
    // The placement must be read before the erase below, so that the destroy line still carries
    // it. After the erase, a view created again under the same unit starts without one.
    request("destroy", format, adUnitId, placementOf(format, adUnitId));
    placements_.erase({static_cast<int>(format), adUnitId});
    inner_->destroyAdView(format, adUnitId);
}

void RecordingMediationSdk::loadAd(AdFormat format, const std::string& adUnitId) {
    // No placement is recorded on this load: for these ads it arrives with showAd, and placements_
    // serves the ad views.
    request("load", format, adUnitId);
    inner_->loadAd(format, adUnitId);
}

void RecordingMediationSdk::showAd(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    request("show", format, adUnitId, placement);
    inner_->showAd(format, adUnitId, placement);
}

}  // namespace engine::sdk::mediation
