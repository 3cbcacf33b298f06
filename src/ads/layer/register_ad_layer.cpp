/*
 * Describes the ad layer's enumerations, fields and methods to the engine's type registry, so that
 * scenes, conditions and by-name calls reach them through strings. Plain methods are bound by
 * member pointer. Those that take an ad type go through typedCall, which decodes the JSON
 * arguments with enumArg and textArg and reaches the controller only when both succeed; otherwise
 * the caller gets an error Status. Registration ends by handing the same registry to the
 * direct-network components, so one call covers both groups.
 */
#include "ads/layer/register_ad_layer.hpp"

#include "ads/layer/ad_controller.hpp"
#include "ads/layer/inapp_review_manager.hpp"
#include "ads/layer/register_direct_ads.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/world/world.hpp"

namespace parkour {

namespace {

using engine::Status;
using json = nlohmann::json;

// Argument `i` of a by-name call as an enumeration value (its name or number).
template <class E>
engine::Result<E> enumArg(const engine::TypeRegistry& types, const json& args, std::size_t i) {
    // The index counts from 0 and the message from 1: an empty array with i = 0 reports "argument
    // 1 is missing". Anything but an array has no positions and counts as missing too.
    if (!args.is_array() || args.size() <= i) return engine::Error{"argument " + std::to_string(i + 1) + " is missing"};
    long long v = 0;
    // typeid(E) tells the parser which enumeration is meant. v is cast to E only after a good
    // status, and a failure gets the argument's position put in front of its message.
    if (Status s = engine::detail::parseEnum(args[i], typeid(E), types, v); !s)
        return engine::Error{"argument " + std::to_string(i + 1) + ": " + s.error().message};
    return static_cast<E>(v);
}

engine::Result<std::string> textArg(const json& args, std::size_t i) {
    // Unlike in enumArg, a missing argument is no error here, so ["REWARDED"] is a complete call;
    // a value that is present goes through decodeString, and its error is passed on.
    if (!args.is_array() || args.size() <= i) return std::string();  // the placement may be left out
    return engine::detail::decodeString(args[i]);
}

// A call of (type) or (type, placement) by name.
template <class E, class Fn>
auto typedCall(Fn fn) {
    // fn is copied into the lambda because the lambda is used after typedCall has returned. The
    // explicit Status return type lets the error returns and the empty {} share one body.
    return [fn](AdController& c, const json& args) -> Status {
        // With ["REWARDED", "shop"] and AdType, the type becomes AdType::REWARDED and the
        // placement "shop", and fn runs with both. A placement that fails to decode stops the call
        // even for methods that ignore it.
        auto type = enumArg<E>(c.world().types(), args, 0);
        if (!type) return type.error();
        auto placement = textArg(args, 1);
        if (!placement) return placement.error();
        fn(c, type.value(), placement.value());
        return {};
    };
}

}  // namespace

void registerAdLayerTypes(engine::TypeRegistry& types) {
    using P = AdController::AdViewPosition;
    // The strings are what authored data spells out, tied to the enumerators by hand: a new
    // enumerator has no name until it gets a row, and a changed string no longer matches data that
    // uses the old one.
    types.enumeration<P>("AdViewPosition", {{"TopLeft", P::TopLeft},
                                            {"TopCenter", P::TopCenter},
                                            {"TopRight", P::TopRight},
                                            {"CenteredLeft", P::CenteredLeft},
                                            {"Centered", P::Centered},
                                            {"CenteredRight", P::CenteredRight},
                                            {"BottomLeft", P::BottomLeft},
                                            {"BottomCenter", P::BottomCenter},
                                            {"BottomRight", P::BottomRight}});
    types.enumeration<AdController::AdStatus>("AdStatus",
                                              {{"Test", AdController::AdStatus::Test}, {"Live", AdController::AdStatus::Live}});
    types.enumeration<AdController::CustomMrecPos>(
        "CustomMrecPos", {{"Top", AdController::CustomMrecPos::Top}, {"Bottom", AdController::CustomMrecPos::Bottom}});
    // ShowAd and LoadAd below decode their first argument as this type, so a name here is also a
    // valid argument there.
    types.enumeration<AdType>("AdType", {{"STATIC", AdType::STATIC},
                                         {"INTERSTITIAL", AdType::INTERSTITIAL},
                                         {"REWARDED", AdType::REWARDED},
                                         {"REWARDED_INTERSTITIAL", AdType::REWARDED_INTERSTITIAL},
                                         {"NO_AD", AdType::NO_AD},
                                         {"OPEN_AD", AdType::OPEN_AD},
                                         {"OPEN_AD_MAX", AdType::OPEN_AD_MAX},
                                         {"INTERSTITIAL_LIMITED", AdType::INTERSTITIAL_LIMITED}});
    // These names are the first argument of ShowBannerAd, HideBannerAd and DestroyBannerAd.
    types.enumeration<BannerAdTypes>("BannerAdTypes", {{"BANNER", BannerAdTypes::BANNER},
                                                       {"ADAPTIVE", BannerAdTypes::ADAPTIVE},
                                                       {"NATIVE", BannerAdTypes::NATIVE},
                                                       {"IDLE_NATIVE", BannerAdTypes::IDLE_NATIVE}});

    types.component<InappReviewManager>("InappReviewManager").method("showRateMenu", &InappReviewManager::showRateMenu);
    using C = AdController;
    // Scene settings and runtime state are bound the same way, as pointers to members, so both
    // must stay accessible from this function. Among the wrapped methods, ShowAd gets nullptr for
    // its third argument because a by-name call carries only a type and a placement; LoadAd,
    // HideBannerAd and DestroyBannerAd leave the placement unnamed because typedCall passes it
    // regardless.
    types.component<C>("AdController")
        .base<AdLayerStart>()
        .field("adStatus", &C::adStatus)
        .field("useBannerAd", &C::useBannerAd)
        .field("isSmartBanner", &C::isSmartBanner)
        .field("isAdaptiveBanner", &C::isAdaptiveBanner)
        .field("showBannerOnIntialization", &C::showBannerOnIntialization)
        .field("shouldHaveBannerBg", &C::shouldHaveBannerBg)
        .field("bannerPosition", &C::bannerPosition)
        .field("customMrecPosition", &C::customMrecPosition)
        .field("NativeBannerPos", &C::NativeBannerPos)
        .field("MrecPosition", &C::MrecPosition)
        .field("useBannerHeightForMrecOffset", &C::useBannerHeightForMrecOffset)
        .field("mrecOffset", &C::mrecOffset)
        .field("shouldResetIntersititialTimeOnReward", &C::shouldResetIntersititialTimeOnReward)
        .field("dontDestroyOnLoad", &C::dontDestroyOnLoad)
        // Runtime state, readable by "value" conditions.
        .field("showMaxOpenAdOnSplashSecondTime", &C::showMaxOpenAdOnSplashSecondTime)
        .field("isSdkInitialized", &C::isSdkInitialized)
        .field("bannerRetryAttempt", &C::bannerRetryAttempt)
        .field("mRecRetryAttempt", &C::mRecRetryAttempt)
        .field("interstitialRetryAttempt", &C::interstitialRetryAttempt)
        .field("rewardedRetryAttempt", &C::rewardedRetryAttempt)
        .field("appOpenRetryAttempt", &C::appOpenRetryAttempt)
        .field("isBannerAdShowing", &C::isBannerAdShowing)
        .field("isMRECBannerAdShowing", &C::isMRECBannerAdShowing)
        .field("isBannerAdisbeingLoaded", &C::isBannerAdisbeingLoaded)
        .field("isMRECBannerAdisbeingLoaded", &C::isMRECBannerAdisbeingLoaded)
        .field("isInterstitialAdisbeingLoaded", &C::isInterstitialAdisbeingLoaded)
        .field("isRewardedAdisbeingLoaded", &C::isRewardedAdisbeingLoaded)
        .field("isAppOpenAdisbeingLoaded", &C::isAppOpenAdisbeingLoaded)
        .field("isIntersitialOpened", &C::isIntersitialOpened)
        .field("appOpenSplashCall", &C::appOpenSplashCall)
        .field("mrecPlacement", &C::mrecPlacement)
        .method("StartAdController", &C::StartAdController)
        .method("ShowAd", typedCall<AdType>([](C& c, AdType t, const std::string& p) { c.ShowAd(t, p, nullptr); }))
        .method("LoadAd", typedCall<AdType>([](C& c, AdType t, const std::string&) { c.LoadAd(t); }))
        .method("ShowBannerAd", typedCall<BannerAdTypes>([](C& c, BannerAdTypes t, const std::string& p) {
                    c.ShowBannerAd(t, p);
                }))
        .method("HideBannerAd", typedCall<BannerAdTypes>([](C& c, BannerAdTypes t, const std::string&) { c.HideBannerAd(t); }))
        .method("DestroyBannerAd",
                typedCall<BannerAdTypes>([](C& c, BannerAdTypes t, const std::string&) { c.DestroyBannerAd(t); }))
        .method("LoadBanner", &C::LoadBanner)
        .method("ShowBanner", &C::ShowBanner)
        .method("HideBanner", &C::HideBanner)
        .method("ToggleBannerVisibility", &C::ToggleBannerVisibility)
        .method("ShowMRec", &C::ShowMRec)
        .method("HideMRec", &C::HideMRec)
        .method("LoadMRec", &C::LoadMRec)
        .method("ToggleMRecVisibility", &C::ToggleMRecVisibility)
        .method("LoadInterstitial", &C::LoadInterstitial)
        .method("ShowInterstitial", &C::ShowInterstitial)
        .method("LoadRewardedAd", &C::LoadRewardedAd)
        .method("ShowAppLovinAppOpen", &C::ShowAppLovinAppOpen)
        .method("ShowNativeAlert", &C::ShowNativeAlert)
        .method("PromptRateMenu", &C::PromptRateMenu)
        .method("UpdateGameSound", &C::UpdateGameSound)
        .method("OnValidate", &C::OnValidate);

    registerDirectAdTypes(types);
}

}  // namespace parkour
