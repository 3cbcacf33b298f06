/*
 * Registers the direct-network ad components, and the two enumerations that OrvoAdmob's fields
 * use, for scenes and by-name calls. registerAdLayerTypes calls it last, with its own registry. A
 * component's chain names its fields and methods, and range() sets the limits of the field named
 * just before it; some components are registered by name alone.
 */
#include "ads/layer/register_direct_ads.hpp"

#include <nlohmann/json.hpp>

#include "ads/layer/admob_ads.hpp"
#include "ads/layer/admob_rewarded_interstitial_manager.hpp"
#include "ads/layer/ads_manager.hpp"
#include "ads/layer/app_open_ad_launcher.hpp"
#include "ads/layer/idle_mrec_manager.hpp"
#include "ads/layer/low_intersititial_manager.hpp"
#include "ads/layer/native_ad_exit_handler.hpp"
#include "ads/layer/native_ad_holder_component.hpp"
#include "ads/layer/orvo_admob.hpp"
#include "engine/scene/type_registry.hpp"

namespace parkour {

void registerDirectAdTypes(engine::TypeRegistry& types) {
    using engine::sdk::ad_network::AdPosition;
    types.enumeration<AdPosition>("AdPosition", {{"Top", AdPosition::Top},
                                                 {"Bottom", AdPosition::Bottom},
                                                 {"TopLeft", AdPosition::TopLeft},
                                                 {"TopRight", AdPosition::TopRight},
                                                 {"BottomLeft", AdPosition::BottomLeft},
                                                 {"BottomRight", AdPosition::BottomRight},
                                                 {"Center", AdPosition::Center}});
    // A new BannerType needs a row here and a case in chooseBannerSize; without the case it ends
    // up as the standard banner.
    types.enumeration<BannerType>("BannerType", {{"SimpleBanner", BannerType::SimpleBanner},
                                                 {"MediumRectangleBanner", BannerType::MediumRectangleBanner},
                                                 {"IABBanner", BannerType::IABBanner},
                                                 {"leaderBoardBanner", BannerType::leaderBoardBanner},
                                                 {"AnchoredBannerAutoHeight", BannerType::AnchoredBannerAutoHeight},
                                                 {"AnchoredBannerCustomHeight", BannerType::AnchoredBannerCustomHeight}});
    // The height limit is the constant SetHeight checks, so authored and run-time values share the
    // bounds 0 to 10000. An updateDelay of 60 lets one queued action run per minute. RequestBanner
    // has no entry, so by-name callers reach it through LoadBanner and the queue.
    types.component<OrvoAdmob>("OrvoAdmob")
        .field("bannerId", &OrvoAdmob::bannerId)
        .field("bannerPosition", &OrvoAdmob::bannerPosition)
        .field("bannerSize", &OrvoAdmob::bannerSize)
        .field("anchoredBannerHeight", &OrvoAdmob::anchoredBannerHeight)
        .range(0, OrvoAdmob::kMaxBannerHeightDp)
        .field("updateDelay", &OrvoAdmob::updateDelay)
        .range(0, 60)
        .field("appOpenID", &OrvoAdmob::appOpenID)
        .field("appOpenRetryCount", &OrvoAdmob::appOpenRetryCount)
        .method("Init", &OrvoAdmob::Init)
        .method("LoadBanner", &OrvoAdmob::LoadBanner)
        .method("ShowBanner", &OrvoAdmob::ShowBanner)
        .method("HideBanner", &OrvoAdmob::HideBanner)
        .method("SetHeight", &OrvoAdmob::SetHeight)
        .method("LoadAppOpenAd", &OrvoAdmob::LoadAppOpenAd)
        .method("ShowAppOpenAd", &OrvoAdmob::ShowAppOpenAd);
    types.component<OrvoAdmobOpenAds::AppOpenAdLauncher>("AppOpenAdLauncher");

    types.component<AdmobAds>("AdmobAds")
        .field("testAds", &AdmobAds::testAds)
        .field("adUnitId", &AdmobAds::adUnitId)
        .field("testAdUnitId", &AdmobAds::testAdUnitId)
        .method("LoadAd", &AdmobAds::LoadAd)
        .method("RequestBanner", &AdmobAds::RequestBanner)
        .method("ShowBanner", &AdmobAds::ShowBanner)
        .method("HideBanner", &AdmobAds::HideBanner)
        .method("DestroyBanner", &AdmobAds::DestroyBanner)
        .method("DestroyAd", &AdmobAds::DestroyAd)
        .method("FocusDelay", [](AdmobAds& a, const nlohmann::json&) -> engine::Status {
            // FocusDelay only produces a routine; startRoutine makes the component run it. The
            // Status therefore says the routine was started, not that it finished.
            a.startRoutine(a.FocusDelay());
            return {};
        });

    // Its operations are static: scenarios reach them as static calls.
    types.component<AdsManager>("AdsManager").field("adBreakPanel", &AdsManager::adBreakPanel);
    types.component<IdleMrecManager>("IdleMrecManager");
    types.component<LowIntersititialManager>("LowIntersititialManager");
    types.component<AdmobRewardedInterstitialManager>("AdmobRewardedInterstitialManager")
        .field("hasGaveReward", &AdmobRewardedInterstitialManager::hasGaveReward);

    // The id must be in place before the first holder() call, which passes it to createHolder and
    // does so only once; a later change does not reach the holder.
    types.component<NativeAdHolderComponent>("NativeAdHolderComponent").field("adUnitId", &NativeAdHolderComponent::adUnitId);
    types.component<NativeAdExitHandler>("NativeAdExitHandler");
}

}  // namespace parkour
