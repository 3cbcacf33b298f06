#pragma once
// Port of the mediation SDK the ad controller drives: privacy flags, extra
// parameters, initialisation with its notification, the mediation debugger,
// banner and MREC views, and the full-screen formats (interstitial, rewarded,
// app-open). Everything is addressed by ad unit identifier, as the SDK does.
//
// Callbacks come on the main thread, never inside the call that caused them.
// Listeners hold the Subscription they get back; dropping it unsubscribes, so
// a callback that comes late (after the listener is gone) reaches nobody.

#include <functional>
#include <string>

#include "engine/core/color.hpp"
#include "engine/sdk/ad_common/subscription.hpp"
#include "engine/sdk/mediation/mediation_types.hpp"

namespace engine::sdk::mediation {

// One format's callbacks (the SDK's per-format events). Leave unused ones empty.
// Views report loaded, load failed, clicked and revenue paid; full-screen ads
// also displayed, display failed and hidden; rewarded ads also the reward.
struct AdCallbacks {
    using Info = std::function<void(const std::string& adUnitId, const AdInfo& info)>;
    Info onLoaded;
    std::function<void(const std::string& adUnitId, const ErrorInfo& error)> onLoadFailed;
    Info onDisplayed;
    std::function<void(const std::string& adUnitId, const ErrorInfo& error, const AdInfo& info)> onDisplayFailed;
    Info onHidden;
    Info onClicked;
    Info onRevenuePaid;
    std::function<void(const std::string& adUnitId, const Reward& reward, const AdInfo& info)> onReceivedReward;
};

class MediationSdk {
public:
    virtual ~MediationSdk() = default;

    // ---- start-up
    virtual void setHasUserConsent(bool consent) = 0;
    virtual void setDoNotSell(bool doNotSell) = 0;
    virtual void setExtraParameter(const std::string& key, const std::string& value) = 0;
    virtual Subscription onSdkInitialized(std::function<void(const SdkConfiguration&)> callback) = 0;
    virtual void initializeSdk() = 0;
    virtual bool isInitialized() const = 0;
    virtual void showMediationDebugger() = 0;

    // ---- callbacks, per format
    virtual Subscription subscribe(AdFormat format, AdCallbacks callbacks) = 0;

    // ---- banner and MREC views (format Banner or Mrec)
    virtual void createAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position) = 0;
    // At x/y in density-independent pixels from the top left (the MREC's custom position).
    virtual void createAdView(AdFormat format, const std::string& adUnitId, float x, float y) = 0;
    virtual void setBannerWidth(const std::string& adUnitId, float width) = 0;
    virtual void setAdViewPlacement(AdFormat format, const std::string& adUnitId, const std::string& placement) = 0;
    virtual void setAdViewExtraParameter(AdFormat format, const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void setBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void loadAdView(AdFormat format, const std::string& adUnitId) = 0;
    // Showing a view that has not loaded yet loads it, as the SDK does.
    virtual void showAdView(AdFormat format, const std::string& adUnitId) = 0;
    virtual void hideAdView(AdFormat format, const std::string& adUnitId) = 0;
    virtual void destroyAdView(AdFormat format, const std::string& adUnitId) = 0;
    // Zero-sized when the view is not laid out (never created, hidden or not loaded).
    virtual Rect adViewLayout(AdFormat format, const std::string& adUnitId) const = 0;
    virtual float screenDensity() const = 0;

    // ---- full-screen formats (Interstitial, Rewarded, AppOpen)
    virtual void loadAd(AdFormat format, const std::string& adUnitId) = 0;
    virtual bool isAdReady(AdFormat format, const std::string& adUnitId) const = 0;
    virtual void showAd(AdFormat format, const std::string& adUnitId, const std::string& placement) = 0;
};

}  // namespace engine::sdk::mediation
