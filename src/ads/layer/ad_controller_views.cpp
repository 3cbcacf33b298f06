// The banner and the MREC: creation after SDK initialisation, show and hide
// requests by type, load callbacks, and the MREC stepping aside for an
// app-open ad.
#include "ads/policy/ad_constants.hpp"
#include "ads/layer/ad_controller.hpp"
#include "ads/policy/ads_ids.hpp"
#include "analytics/orvo_analysis_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "engine/platform/device.hpp"
#include "engine/sdk/mediation/mediation_sdk.hpp"
#include "engine/world/world.hpp"

namespace parkour {

namespace med = engine::sdk::mediation;
using med::AdFormat;

namespace {

// The SDK, for requests about a view with this identifier: an empty
// identifier addresses no view.
med::MediationSdk* viewSdk(med::MediationSdk* sdk, const std::string& unit) { return unit.empty() ? nullptr : sdk; }

constexpr float kDefaultBannerHeight = 60;  // when no banner is laid out
// Leaves a gap above or below the banner: a height of 60 gives an MREC offset of 78.
constexpr float kBannerOffsetFactor = 1.3f;

}  // namespace

// ---------------------------------------------------------------- requests by type

void AdController::ShowBannerAd(BannerAdTypes type, const std::string& placement) {
    // Only showing is gated. HideBannerAd has no such test, so views already on screen can still
    // be hidden after ads are switched off.
    if (!AdConstants::shouldDisplayAds() || !useBannerAd) return;
    switch (type) {
        case BannerAdTypes::BANNER:
        // Both types address the one banner view. Whether it is adaptive was settled by
        // isAdaptiveBanner at set-up, not by the type asked for here.
        case BannerAdTypes::ADAPTIVE: ShowBanner(placement); return;
        case BannerAdTypes::NATIVE: ShowMRec(placement); return;
        case BannerAdTypes::IDLE_NATIVE: return;
    }
    // Every listed type returns inside the switch, so only a value outside those cases gets here.
    world().logger().warning("AdController: unknown banner ad type " + std::to_string(static_cast<int>(type)));
}

void AdController::HideBannerAd(BannerAdTypes type) {
    switch (type) {
        case BannerAdTypes::BANNER:
        case BannerAdTypes::ADAPTIVE: HideBanner(); return;
        case BannerAdTypes::NATIVE: HideMRec(); return;
        case BannerAdTypes::IDLE_NATIVE: return;
    }
    world().logger().warning("AdController: unknown banner ad type " + std::to_string(static_cast<int>(type)));
}

// Views are never destroyed: "destroy" hides.
void AdController::DestroyBannerAd(BannerAdTypes type) { HideBannerAd(type); }

// ---------------------------------------------------------------- banner

bool AdController::IsBannerAdReadyToLoad() const {
    return !AdsIds::BannerAdUnitId().empty() && AdConstants::shouldDisplayAds() && AdConstants::showBannerAd &&
           isSdkInitialized;
}

// Stricter than IsBannerAdReadyToLoad, which ignores a request in flight and so can serve as the
// set-up test.
bool AdController::IsBannerAdAvailable() const { return IsBannerAdReadyToLoad() && !isBannerAdisbeingLoaded; }

void AdController::InitializeBannerAds() {
    if (!useBannerAd || !IsBannerAdReadyToLoad()) return;
    auto* s = sdk();
    const std::string& id = AdsIds::BannerAdUnitId();
    world().logger().log("-------- Initializing Banner ad --------");
    // Subscribed before the view is created, so that none of the view's events can come before the
    // callbacks are in place.
    bannerSubscription_ = subscribe(AdFormat::Banner, bannerCallbacks());
    s->setBannerWidth(id, isSmartBanner ? static_cast<float>(world().device().screenWidth()) : 320.0f);
    isBannerAdShowing = false;
    s->createAdView(AdFormat::Banner, id, bannerPosition);
    s->setAdViewPlacement(AdFormat::Banner, id, "Banner");
    if (isAdaptiveBanner) s->setAdViewExtraParameter(AdFormat::Banner, id, "adaptive_banner", "true");
    // The colour is black either way and only its alpha changes: 1 gives a solid strip behind the
    // banner, 0 leaves it transparent.
    s->setBannerBackgroundColor(id, engine::Color{0, 0, 0, shouldHaveBannerBg ? 1.0f : 0.0f});
    // This only loads; onLoaded does the automatic show. Both test use_admob_banner, so with that
    // set the banner waits for an explicit request.
    if (showBannerOnIntialization && !OrvoRemoteConfig::use_admob_banner) LoadBanner();
}

med::AdCallbacks AdController::bannerCallbacks() {
    med::AdCallbacks cb;
    cb.onLoaded = [this](const std::string&, const AdInfo&) {
        // Counted for each successful load, not for each show request.
        if (auto* analytics = OrvoAnalysisManager::instance()) analytics->AdAnalysis(BannerAdTypes::BANNER);
        world().logger().log("-------- Banner ad loaded --------");
        isBannerAdisbeingLoaded = false;
        // Set by a load and cleared by a failed load or HideBanner; ShowBanner does not set it.
        // ToggleBannerVisibility acts only while it is true.
        isBannerAdShowing = true;
        bannerRetryAttempt = 0;
        // The automatic first show happens once, on the first load.
        if (showBannerOnIntialization && !OrvoRemoteConfig::use_admob_banner)
            ShowBannerAd(BannerAdTypes::BANNER, "BannerOnStart");
        // Cleared whether or not the show above ran, so later loads leave visibility to explicit
        // requests.
        showBannerOnIntialization = false;
    };
    cb.onLoadFailed = [this](const std::string&, const med::ErrorInfo& e) {
        world().logger().log(std::string("-------- Banner ad failed to load with error code: ") +
                             med::errorCodeName(e.code) + " --------");
        isBannerAdisbeingLoaded = false;
        isBannerAdShowing = false;
        retryLater(bannerRetryAttempt, bannerRetry_, &AdController::LoadBanner);
        // A failed first load also uses up the automatic show: if the retry then succeeds, the
        // banner is loaded but waits for ShowBannerAd.
        showBannerOnIntialization = false;
    };
    cb.onClicked = [this](const std::string&, const AdInfo&) { world().logger().log("-------- Banner ad clicked --------"); };
    cb.onRevenuePaid = [this](const std::string&, const AdInfo& info) {
        world().logger().log("-------- Banner ad revenue paid --------");
        TrackAdRevenue("Banner", info);
    };
    return cb;
}

void AdController::LoadBanner() {
    world().logger().log("-------- Loading Banner ad --------");
    isBannerAdisbeingLoaded = true;
    // viewSdk yields null both without an SDK and for an empty id, so one test covers the two
    // cases.
    if (auto* s = viewSdk(sdk(), AdsIds::BannerAdUnitId())) s->loadAdView(AdFormat::Banner, AdsIds::BannerAdUnitId());
}

void AdController::ShowBanner(const std::string& placement) {
    world().logger().log("-------- Showing Banner ad --------");
    isBannerAdisbeingLoaded = true;
    if (auto* s = viewSdk(sdk(), AdsIds::BannerAdUnitId())) {
        // Replaces the placement given at set-up, and is set before the show so that the view
        // appears under the caller's name.
        s->setAdViewPlacement(AdFormat::Banner, AdsIds::BannerAdUnitId(), placement);
        s->showAdView(AdFormat::Banner, AdsIds::BannerAdUnitId());
    }
}

void AdController::HideBanner() {
    // An explicit hide outlasts a toggle: with this false, ToggleBannerVisibility(true) does not
    // bring the banner back.
    isBannerAdShowing = false;
    world().logger().log("-------- Hiding Banner ad --------");
    if (auto* s = viewSdk(sdk(), AdsIds::BannerAdUnitId())) s->hideAdView(AdFormat::Banner, AdsIds::BannerAdUnitId());
}

void AdController::ToggleBannerVisibility(bool show) {
    // Meant for passing changes: isBannerAdShowing stays as it is, so a toggle to false can be
    // undone by a later toggle to true.
    if (!useBannerAd || !AdConstants::shouldDisplayAds() || !isBannerAdShowing) return;
    if (auto* s = viewSdk(sdk(), AdsIds::BannerAdUnitId())) {
        if (show) s->showAdView(AdFormat::Banner, AdsIds::BannerAdUnitId());
        else s->hideAdView(AdFormat::Banner, AdsIds::BannerAdUnitId());
    }
}

// ---------------------------------------------------------------- MREC

bool AdController::IsMRecBannerAdReadToLoad() const {
    return !AdsIds::MRECBannerAdUnitId().empty() && AdConstants::shouldDisplayAds() && AdConstants::showNativeBannerAd &&
           isSdkInitialized;
}

bool AdController::IsMRecBannerAdAvailable() const { return IsMRecBannerAdReadToLoad() && !isMRECBannerAdisbeingLoaded; }

void AdController::InitializeMRecAds() {
    // Created even with ads off or useBannerAd false; it is simply never shown then.
    auto* s = viewSdk(sdk(), AdsIds::MRECBannerAdUnitId());
    if (!s) return;
    world().logger().log("-------- Initializing MRec Banner Ad  --------");
    mrecSubscription_ = subscribe(AdFormat::Mrec, mrecCallbacks());
    isMRECBannerAdShowing = false;
    // The custom place is given as coordinates, the other as a fixed anchor, NativeBannerPos.
    if (customMrecPosition) CreateMrecAtCustomPos();
    else s->createAdView(AdFormat::Mrec, AdsIds::MRECBannerAdUnitId(), NativeBannerPos);
    // Stands until ShowMRec sets the caller's placement.
    s->setAdViewPlacement(AdFormat::Mrec, AdsIds::MRECBannerAdUnitId(), "MRec");
}

// Works out the top left corner of the 300 by 250 MREC, centred across the safe area, with pixels
// divided by the screen density. For a safe area of 1080 by 2160 at density 3 and no banner laid
// out, x is (1080 - 900) * 0.5 / 3 = 30. At the bottom y is (2160 - 750) / 3 - 78 = 392; otherwise
// y is 78, measured from the top.
glm::vec2 AdController::CustomMrecPosition() const {
    auto* s = sdk();
    const float d = s ? s->screenDensity() : 1.0f;
    const auto safe = world().device().safeArea();
    float h = s ? s->adViewLayout(AdFormat::Banner, AdsIds::BannerAdUnitId()).height : 0.0f;
    if (h == 0) h = kDefaultBannerHeight;
    // mrecOffset is used as given, without scaling, so it must be in the same density-independent
    // units as the result.
    const float offset = useBannerHeightForMrecOffset ? kBannerOffsetFactor * h : mrecOffset;
    const float x = (safe.width - 300 * d) * 0.5f / d;
    const float y = MrecPosition == CustomMrecPos::Bottom ? (safe.height - 250 * d) / d - offset : offset;
    return {x, y};
}

void AdController::CreateMrecAtCustomPos() {
    // Computed from the banner's layout at this moment; a banner laid out later does not move the
    // MREC by itself.
    const glm::vec2 at = CustomMrecPosition();
    if (auto* s = viewSdk(sdk(), AdsIds::MRECBannerAdUnitId()))
        s->createAdView(AdFormat::Mrec, AdsIds::MRECBannerAdUnitId(), at.x, at.y);
}

med::AdCallbacks AdController::mrecCallbacks() {
    med::AdCallbacks cb;
    cb.onLoaded = [this](const std::string&, const AdInfo&) {
        if (auto* analytics = OrvoAnalysisManager::instance()) analytics->AdAnalysis(BannerAdTypes::NATIVE);
        world().logger().log("-------- MRec ad loaded --------");
        isMRECBannerAdisbeingLoaded = false;
        // Allows ToggleMRecVisibility to act; a show request clears it until the next load is
        // reported.
        isMRECBannerAdShowing = true;
        mRecRetryAttempt = 0;
    };
    // No reload here: the next show request tries again.
    cb.onLoadFailed = [this](const std::string&, const med::ErrorInfo& e) {
        world().logger().log(std::string("-------- MRec ad failed to load with error code: ") +
                             med::errorCodeName(e.code) + " --------");
        isMRECBannerAdisbeingLoaded = false;
        isMRECBannerAdShowing = false;
        // Only counted, and set back by a successful load; no retry is timed from it, unlike the
        // banner's counter.
        ++mRecRetryAttempt;
    };
    cb.onClicked = [this](const std::string&, const AdInfo&) { world().logger().log("-------- MRec ad clicked --------"); };
    cb.onRevenuePaid = [this](const std::string&, const AdInfo& info) {
        world().logger().log("-------- MRec ad revenue paid --------");
        TrackAdRevenue("Native", info);
    };
    return cb;
}

void AdController::ShowMRec(const std::string& placement) {
    // Kept so that ShowMrecAfterAppOpen can repeat the request under the same placement.
    mrecPlacement = placement;
    auto* s = viewSdk(sdk(), AdsIds::MRECBannerAdUnitId());
    if (AdsIds::MRECBannerAdUnitId().empty()) return;
    isMRECBannerAdShowing = false;
    isMRECBannerAdisbeingLoaded = true;
    // Records that the MREC is wanted, which lets an app-open ad bring it back. It is set before
    // the SDK test, so the wish is kept even when there is no SDK to ask yet.
    showMrecAfterAppOpen = true;
    world().logger().warning("$$Tag: Showing MRec ");
    if (!s) return;
    s->setAdViewPlacement(AdFormat::Mrec, AdsIds::MRECBannerAdUnitId(), placement);
    s->showAdView(AdFormat::Mrec, AdsIds::MRECBannerAdUnitId());
}

void AdController::HideMRec() {
    isMRECBannerAdShowing = false;
    // Withdraws the request, so that the close of an app-open ad does not bring back an MREC
    // hidden on purpose.
    showMrecAfterAppOpen = false;
    if (auto* s = viewSdk(sdk(), AdsIds::MRECBannerAdUnitId())) s->hideAdView(AdFormat::Mrec, AdsIds::MRECBannerAdUnitId());
}

// Goes through showAdView like ShowMRec, but leaves the placement and showMrecAfterAppOpen as they
// were.
void AdController::LoadMRec() {
    auto* s = viewSdk(sdk(), AdsIds::MRECBannerAdUnitId());
    if (AdsIds::MRECBannerAdUnitId().empty()) return;
    isMRECBannerAdShowing = false;
    isMRECBannerAdisbeingLoaded = true;
    if (s) s->showAdView(AdFormat::Mrec, AdsIds::MRECBannerAdUnitId());
}

void AdController::ToggleMRecVisibility(bool show) {
    // After HideMRec this is false, so a toggle cannot undo an explicit hide.
    if (!isMRECBannerAdShowing) return;
    if (auto* s = viewSdk(sdk(), AdsIds::MRECBannerAdUnitId())) {
        if (show) s->showAdView(AdFormat::Mrec, AdsIds::MRECBannerAdUnitId());
        else s->hideAdView(AdFormat::Mrec, AdsIds::MRECBannerAdUnitId());
    }
}

void AdController::HideMrecForAppOpen() {
    // With no MREC wanted, nothing is hidden and the flag stays false, so ShowMrecAfterAppOpen
    // will not show one nobody asked for.
    if (!showMrecAfterAppOpen || !instance) return;
    // HideMRec clears showMrecAfterAppOpen, so the flag has to be set again after this call, not
    // before it.
    instance->HideMRec();
    showMrecAfterAppOpen = true;  // so the MREC comes back when the app-open ad closes
}

void AdController::ShowMrecAfterAppOpen() {
    // Reached after a failed display as well as after a close; HideMRec called in the meantime
    // cancels the return.
    if (!showMrecAfterAppOpen || !instance) return;
    instance->ShowMRec(instance->mrecPlacement);
}

}  // namespace parkour
