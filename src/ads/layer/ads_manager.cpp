/*
 * Routes static ad requests to whichever controller serves them. A missing controller makes a
 * request do nothing, except that a rewarded one pays out immediately. ShowBanner picks the direct
 * or the mediation banner by remote flag, while HideBanner takes down both. An interstitial goes
 * straight to the controller or first runs a timed overlay routine on the registered instance.
 * AnimateStars is separate from ads: it spawns coins, tweens them to a target and counts the
 * landings to fire one completion.
 */
#include "ads/layer/ads_manager.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/gtc/constants.hpp>

#include "ads/layer/ad_controller.hpp"
#include "ads/layer/orvo_admob.hpp"
#include "analytics/orvo_analysis_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/logger.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/instantiate.hpp"
#include "engine/scene/resources.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_tweens.hpp"
#include "engine/world/world.hpp"

namespace parkour {

namespace {

// Asked quietly: the facade skips every controller call when there is none.
AdController* controller() { return AdController::instance.get(); }

constexpr float kCoinSpread = 80.0f;  // interface units around parent's centre
constexpr double kCoinPopSeconds = 0.3;
constexpr float kCoinMaxDelay = 0.3f;
constexpr float kCoinMinFlight = 0.8f, kCoinMaxFlight = 1.2f;

glm::vec2 pointInCircle(engine::Random& random, float radius) {
    const float angle = random.range(0.0f, glm::two_pi<float>());
    // The square root spreads points evenly over the disc's area instead of crowding the centre.
    // With radius 80, a draw of 0.25 gives r = 40, and the inner 40 units hold exactly a quarter
    // of the area.
    const float r = radius * std::sqrt(static_cast<float>(random.value()));
    return {r * std::cos(angle), r * std::sin(angle)};
}

}  // namespace

void AdsManager::awake() {
    if (!instance) instance = this;
    // Applies to a later facade as well, even though it is not registered.
    world().dontDestroyOnLoad(&gameObject());
}

void AdsManager::ShowBanner() {
    // With the flag on, the mediation controller is not asked, even if there is no direct
    // controller.
    if (OrvoRemoteConfig::use_admob_banner) {
        if (OrvoAdmob* direct = OrvoAdmob::Instance.get()) direct->ShowBanner();
        return;
    }
    if (AdController* c = controller()) c->ShowBannerAd(AdController::BannerAdTypes::BANNER, "Banner");
}

void AdsManager::HideBanner() {
    // The flag is not consulted here, so the banner goes whichever controller put it up.
    if (OrvoAdmob* direct = OrvoAdmob::Instance.get()) direct->HideBanner();
    HideMaxBanner();
}

void AdsManager::ShowMaxBanner() {
    if (AdController* c = controller()) c->ShowBannerAd(AdController::BannerAdTypes::BANNER, "Banner");
}

void AdsManager::HideMaxBanner() {
    if (AdController* c = controller()) c->HideBannerAd(AdController::BannerAdTypes::BANNER);
}

void AdsManager::ShowMrec(const std::string& placement) {
    engine::logger().log("<color=yellow>ShowMrec</color>");
    if (AdController* c = controller()) c->ShowBannerAd(AdController::BannerAdTypes::NATIVE, placement);
}

void AdsManager::HideMrec() {
    engine::logger().log("<color=yellow>hideMrec</color>");
    if (AdController* c = controller()) c->HideBannerAd(AdController::BannerAdTypes::NATIVE);
}

bool AdsManager::IsInterstitialAvailable() {
    AdController* c = controller();
    // Needs both a loaded ad and an elapsed interval between interstitials.
    return c && c->IsInterstitialAdAvailable() && c->IsInterTimeComplete();
}

void AdsManager::ShowInterstitilAd(const std::string& placement, bool showAdBreak) {
    if (!showAdBreak) {
        if (AdController* c = controller()) c->ShowAd(AdController::AdType::INTERSTITIAL, placement, nullptr);
        return;
    }
    // Checked before the overlay appears, so no break is announced when an ad is already known to
    // be unavailable.
    if (!IsInterstitialAvailable()) return;
    // A routine needs a live component to run on, so the break path depends on a registered
    // facade.
    if (AdsManager* facade = instance.get()) facade->startRoutine(facade->ShowInterstitialAd(placement));
}

engine::Routine AdsManager::ShowInterstitialAd(std::string placement) {
    if (engine::GameObject* panel = adBreakPanel.get()) panel->setActive(true);
    // Real time, so the break also ends while the game's time scale is 0.
    co_await engine::WaitForSecondsRealtime(kAdBreakSeconds);
    // The handle is read again because the panel may have been destroyed during the wait.
    if (engine::GameObject* panel = adBreakPanel.get()) panel->setActive(false);
    // The controller checks capping and readiness again: the break may end without an ad.
    if (AdController* c = controller()) c->ShowAd(AdController::AdType::INTERSTITIAL, placement, nullptr);
}

bool AdsManager::IsRewardedAvailable() {
    AdController* c = controller();
    return c && c->IsRewardedAdAvailable();
}

void AdsManager::ShowRewardedAd(const std::string& placement, std::function<void()> _rewardAction) {
    if (AdController* c = controller()) {
        // The controller now owns the reward callback; returning here keeps the fallback below
        // from granting it a second time.
        c->ShowAd(AdController::AdType::REWARDED, placement, std::move(_rewardAction));
        return;
    }
    // No ad to show: the player gets the reward without one.
    if (_rewardAction) _rewardAction();
}

void AdsManager::SendFirebaseEevents(std::string eventName) {
    // Removes every space, not just those at the ends: "Level Up" is sent as "LevelUp".
    std::erase(eventName, ' ');
    if (OrvoAnalysisManager* analytics = OrvoAnalysisManager::instance())
        analytics->CustomEvent(eventName);
    else
        engine::logger().log("Orvo_" + eventName);
}

void AdsManager::AnimateStars(int starsAmount, engine::RectTransform* parent, engine::RectTransform* target,
                              std::function<void()> onComplete) {
    if (!parent || !target) {
        engine::logger().error("AnimateStars: no parent or no target rectangle; no coins fly");
        return;
    }
    engine::World& world = parent->world();
    // At least one coin, so the landing count can reach its goal: 0 gives 1, and 50 gives 20.
    const int count = std::clamp(starsAmount, 1, kMaxCoins);
    auto coinTemplate = engine::loadResourceTemplate(world, kCoinResource);
    if (!coinTemplate) {
        world.logger().error("CoinImage prefab could not be read: " + coinTemplate.error().message);
        return;
    }
    if (!coinTemplate.value()) {
        world.logger().error("CoinImage prefab not found in Resources!");
        return;
    }
    // Through the drawn rectangles: a scaled parent (a panel popping in) still
    // sends the coins onto the target.
    const glm::vec2 destination = parent->anchoredPositionOver(*target);
    // Shared on the heap because the tween callbacks run after this function has returned.
    auto landed = std::make_shared<int>(0);
    // Counts a coin down, whether it flew or could not be made, so the
    // completion still comes once after the last.
    auto land = [landed, count, onComplete] {
        // Equality makes this fire once: with three coins, only the third landing calls
        // onComplete.
        if (++*landed == count && onComplete) onComplete();
    };
    engine::TweenManager& tweens = world.tweens();
    for (int i = 0; i < count; ++i) {
        auto made = engine::instantiate(world, *coinTemplate.value(), &parent->gameObject());
        engine::RectTransform* rect = made ? made.value()->getComponent<engine::RectTransform>() : nullptr;
        // Null either because the coin could not be made or because it has no RectTransform; in
        // the second case the spawned object must be removed.
        if (!rect) {
            world.logger().error(made ? "CoinImage prefab has no RectTransform" : "CoinImage: " + made.error().message);
            if (made) world.destroy(made.value());
            land();
            continue;
        }
        engine::GameObject* coin = made.value();
        rect->setAnchoredPosition(pointInCircle(world.random(), kCoinSpread));
        // Starts at zero scale so the first tween can pop it in.
        coin->transform().setLocalScale(glm::vec3(0.0f));
        const float delay = world.random().range(0.0f, kCoinMaxDelay);
        const float flight = world.random().range(kCoinMinFlight, kCoinMaxFlight);
        engine::Handle<engine::GameObject> coinHandle(coin);
        // Delay, pop and flight run in sequence, so a coin lands after 0 to 0.3 + 0.3 + 0.8 to 1.2
        // seconds, that is between 1.1 and 1.8.
        tweens.sequence()
            .append(tweens.scaleTo(coin->transform(), 1.0f, kCoinPopSeconds).setEase(engine::Ease::OutBack).setDelay(delay))
            .append(engine::anchorPosTo(tweens, rect, destination, flight).setEase(engine::Ease::InBack))
            .setTarget(coinHandle)
            .onComplete([coinHandle, land, &world] {
                // The coin may already be gone, for instance with its parent, so it is looked up
                // through the handle; the landing counts either way.
                if (engine::GameObject* c = coinHandle.get()) world.destroy(c);
                land();
            });
    }
}

}  // namespace parkour
