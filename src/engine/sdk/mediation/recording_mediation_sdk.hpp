/*
 * Declares a MediationSdk that stands in front of another one, so callers use it through the same
 * interface. Commands are defined in the source file, where they are journaled before being
 * forwarded, while the const queries are forwarded inline and leave no line. Ownership of the
 * inner back end is shared, whereas the journal is borrowed and has to outlive the recorder.
 */
#pragma once
// Journals every request made of a mediation SDK and every callback it
// delivers, around any back end (the simulation here, the phone SDK there).
// Its own listeners are subscribed first, so the "ad_event" line precedes
// whatever the game does with the callback.

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/journal.hpp"
#include "engine/sdk/mediation/mediation_sdk.hpp"

namespace engine::sdk::mediation {

class RecordingMediationSdk final : public MediationSdk {
public:
    RecordingMediationSdk(std::shared_ptr<MediationSdk> inner, Journal& journal);

    void setHasUserConsent(bool consent) override;
    void setDoNotSell(bool doNotSell) override;
    void setExtraParameter(const std::string& key, const std::string& value) override;
    Subscription onSdkInitialized(std::function<void(const SdkConfiguration&)> callback) override;
    void initializeSdk() override;
    // Asked of the inner back end on each call; no copy is kept here that could fall out of step
    // with it.
    bool isInitialized() const override { return inner_->isInitialized(); }
    void showMediationDebugger() override;
    Subscription subscribe(AdFormat format, AdCallbacks callbacks) override;

    void createAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position) override;
    void createAdView(AdFormat format, const std::string& adUnitId, float x, float y) override;
    void setBannerWidth(const std::string& adUnitId, float width) override;
    void setAdViewPlacement(AdFormat format, const std::string& adUnitId, const std::string& placement) override;
    void setAdViewExtraParameter(AdFormat format, const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void setBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void loadAdView(AdFormat format, const std::string& adUnitId) override;
    void showAdView(AdFormat format, const std::string& adUnitId) override;
    void hideAdView(AdFormat format, const std::string& adUnitId) override;
    void destroyAdView(AdFormat format, const std::string& adUnitId) override;
    Rect adViewLayout(AdFormat format, const std::string& adUnitId) const override {
        return inner_->adViewLayout(format, adUnitId);
    }
    float screenDensity() const override { return inner_->screenDensity(); }

    void loadAd(AdFormat format, const std::string& adUnitId) override;
    // Not journaled, so polling for readiness adds no lines.
    bool isAdReady(AdFormat format, const std::string& adUnitId) const override {
        return inner_->isAdReady(format, adUnitId);
    }
    void showAd(AdFormat format, const std::string& adUnitId, const std::string& placement) override;

    // Direct access to the wrapped back end. Requests made through it skip both the journal and
    // the placement map, though its callbacks are still recorded.
    MediationSdk& inner() { return *inner_; }

private:
    void request(const char* op, std::optional<AdFormat> format, std::optional<std::string> unit,
                 std::optional<std::string> placement = std::nullopt, std::optional<std::string> key = std::nullopt,
                 std::optional<std::string> value = std::nullopt);

    // A view's requests carry the placement it was last given.
    std::optional<std::string> placementOf(AdFormat format, const std::string& unit) const;

    std::shared_ptr<MediationSdk> inner_;
    Journal& journal_;
    // Handles of the recorder's own listeners. Members are destroyed in reverse order of
    // declaration, so these go before inner_ gives up its share of the back end they came from.
    std::vector<Subscription> own_;
    // Keyed by format and unit, so one unit id used as both Banner and Mrec keeps two placements.
    // An entry lasts from setAdViewPlacement until destroyAdView.
    std::map<std::pair<int, std::string>, std::string> placements_;
};

}  // namespace engine::sdk::mediation
