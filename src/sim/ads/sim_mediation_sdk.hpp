/*
 * Declares the simulated mediation SDK and the state its calls work on. The game subscribes per
 * format, initialises, then loads and shows; test tools read the outcome through dump and
 * viewsOnScreen. Loading, showing, layout and dump share one table of units, while the context
 * supplies the profile, the callback queue and the screen.
 */
#pragma once
// The simulated mediation SDK: fills, latencies, errors, display times,
// revenue and the known faults come from the profile's "mediation" part.
// Views (banner, MREC) and full-screen ads are kept per ad unit.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/journal.hpp"
#include "engine/sdk/ad_common/callback_list.hpp"
#include "engine/sdk/mediation/mediation_sdk.hpp"
#include "sim/ads/ad_sim_context.hpp"
#include "sim/ads/view_on_screen.hpp"

namespace sim::ads {

namespace med = engine::sdk::mediation;

class SimMediationSdk final : public med::MediationSdk {
public:
    explicit SimMediationSdk(std::shared_ptr<AdSimContext> ctx);

    // Consent and the do-not-sell choice are only recorded for the dump; they change neither fill
    // nor revenue here.
    void setHasUserConsent(bool consent) override { consent_ = consent; }
    void setDoNotSell(bool doNotSell) override { doNotSell_ = doNotSell; }
    void setExtraParameter(const std::string& key, const std::string& value) override { extras_[key] = value; }
    engine::sdk::Subscription onSdkInitialized(std::function<void(const med::SdkConfiguration&)> callback) override;
    void initializeSdk() override;
    bool isInitialized() const override { return initialized_; }
    // Opens nothing; the count lets a test see in the dump that the game asked for the debugger.
    void showMediationDebugger() override { ++debuggerShown_; }
    engine::sdk::Subscription subscribe(med::AdFormat format, med::AdCallbacks callbacks) override;

    void createAdView(med::AdFormat format, const std::string& adUnitId, med::AdViewPosition position) override;
    void createAdView(med::AdFormat format, const std::string& adUnitId, float x, float y) override;
    void setBannerWidth(const std::string& adUnitId, float width) override;
    void setAdViewPlacement(med::AdFormat format, const std::string& adUnitId, const std::string& placement) override;
    void setAdViewExtraParameter(med::AdFormat format, const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void setBannerBackgroundColor(const std::string& adUnitId, engine::Color color) override;
    void loadAdView(med::AdFormat format, const std::string& adUnitId) override;
    void showAdView(med::AdFormat format, const std::string& adUnitId) override;
    void hideAdView(med::AdFormat format, const std::string& adUnitId) override;
    void destroyAdView(med::AdFormat format, const std::string& adUnitId) override;
    med::Rect adViewLayout(med::AdFormat format, const std::string& adUnitId) const override;
    float screenDensity() const override;

    void loadAd(med::AdFormat format, const std::string& adUnitId) override;
    bool isAdReady(med::AdFormat format, const std::string& adUnitId) const override;
    void showAd(med::AdFormat format, const std::string& adUnitId, const std::string& placement) override;

    // The mediation test tool's view: per format, each unit's state.
    engine::ojson dump() const;
    // Banners and MRECs shown with an ad, where they are laid out.
    std::vector<ViewOnScreen> viewsOnScreen() const;
    const std::map<std::string, std::string>& extraParameters() const { return extras_; }

private:
    // Everything known about one ad unit. Views and full-screen ads share the type: full-screen
    // ones go through loaded and loading, and leave created and visible unset.
    struct Unit {
        med::AdFormat format = med::AdFormat::Banner;
        std::string id;
        bool created = false;  // views only
        // True while an ad is held. A full-screen ad clears it when shown, a failed load clears it
        // too, and a view keeps it while hidden.
        bool loaded = false;
        bool loading = false;
        bool visible = false;  // views
        std::string placement;
        std::string creative;  // of the loaded ad
        // In dp and used for banners only; an MREC's size is fixed in adViewLayout.
        float width = 320;
        engine::Color background = engine::Color::clear();
        std::map<std::string, std::string> extras;
        med::AdViewPosition anchor = med::AdViewPosition::BottomCenter;
        // When set, it wins over the anchor; creating the view with an anchor clears it.
        std::optional<std::pair<float, float>> at;  // dp, from the top left
    };
    using Key = std::pair<int, std::string>;
    // Finds or creates the unit, whereas find returns null for an unknown one.
    Unit& unit(med::AdFormat format, const std::string& id);
    const Unit* find(med::AdFormat format, const std::string& id) const;
    const FormatProfile& profile(med::AdFormat format) const;
    med::AdInfo info(const Unit& u) const;
    void startLoad(Unit& u);
    void post(med::AdFormat format, const std::string& unit, const char* event, double delay, std::function<void()> fn);
    // Calls fn with each subscriber's callbacks for the format. Single callbacks may be empty, so
    // fn has to test the one it calls.
    template <class Fn>
    void emit(med::AdFormat format, Fn&& fn) {
        lists_[static_cast<int>(format)].each(fn);
    }
    void closeFullscreen(med::AdFormat format, const std::string& unit, bool earned);
    void displayFailed(med::AdFormat format, const std::string& unit, med::ErrorCode code);

    std::shared_ptr<AdSimContext> ctx_;
    engine::sdk::CallbackList<std::function<void(const med::SdkConfiguration&)>> initListeners_;
    // Indexed by the AdFormat value, so the array must have a place for every format; a new one
    // needs the size raised.
    engine::sdk::CallbackList<med::AdCallbacks> lists_[5];
    // Keyed by format and id, so a banner and an MREC with the same id stay apart.
    std::map<Key, Unit> units_;
    std::map<std::string, std::string> extras_;
    bool consent_ = false, doNotSell_ = false;
    // The second flag covers the wait between initializeSdk and its callback, so a repeated call
    // cannot queue a second event.
    bool initialized_ = false, initializing_ = false;
    int debuggerShown_ = 0;
};

}  // namespace sim::ads
