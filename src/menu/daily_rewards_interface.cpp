/*
 * Turns a claim made in the calendar into a reward panel, and the panel's buttons into coins or an
 * unlocked character. OnClaimPrize, called as a claim listener, keeps the reward in grantedReward,
 * and the button handlers read it from there. The balance is changed and saved before the coins
 * fly; the counter and the panels follow on landing. Callbacks that may come late hold a Handle,
 * so they do nothing once this component is gone.
 */
#include "menu/daily_rewards_interface.hpp"

#include "ads/layer/ads_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/world/world.hpp"
#include "menu/main_menu.hpp"
#include "menu/menu_panel_switcher.hpp"
#include "menu/save_flow.hpp"
#include "menu/sound_controller.hpp"

namespace parkour {

void DailyRewardsInterface::awake() {
    // onEnable registers through this handle, so it has to be filled first.
    dailyRewards = engine::Handle<DailyRewards>(gameObject().getComponent<DailyRewards>());
}

void DailyRewardsInterface::onEnable() {
    if (auto* cal = dailyRewards.get())
        listener_ = cal->AddClaimListener([self = engine::Handle<DailyRewardsInterface>(this)](int day) {
            if (auto* s = self.get()) s->OnClaimPrize(day);
        });
}

// Undoes the registration made in onEnable. Without it, switching the object off and on would
// leave two listeners, and one claim would run OnClaimPrize twice.
void DailyRewardsInterface::onDisable() {
    if (auto* cal = dailyRewards.get()) cal->RemoveClaimListener(listener_);
    listener_ = 0;
}

void DailyRewardsInterface::OnClaimPrize(int day) {
    SoundController::PlayButtonSound();
    setShown(panelReward, true);
    // Without a calendar this is an empty coin reward, so the panel still opens with its coin
    // buttons.
    grantedReward = dailyRewards ? dailyRewards->GetReward(day) : Reward{};
    const bool coins = grantedReward.type == DailyRewardType::Coins;
    // Coins show the doubling and the plain button; a character shows the single claim button
    // instead.
    setShown(_2xRewardBtn, coins);
    setShown(noThanksBtn, coins);
    setShown(panelClaimBtn, grantedReward.type == DailyRewardType::Character);
    if (auto* i = imageReward.get()) i->sprite = grantedReward.sprite;
    if (auto* t = textReward.get()) {
        const char* name = dailyRewardTypeName(grantedReward.type);
        // An amount of 50 gives "You got 50 Coins!". Below 1 the number is dropped, as in "You got
        // Character!".
        t->setText(grantedReward.rewardAmount >= 1
                       ? "You got " + std::to_string(grantedReward.rewardAmount) + " " + name + "!"
                       : std::string("You got ") + name + "!");
    }
}

// Flies coins from the given object to the menu's coin label. landed carries the closing of the
// panel, so it must run even when either end has no RectTransform; otherwise the panel would stay
// open.
void DailyRewardsInterface::flyCoins(engine::GameObject* from, std::function<void()> landed) {
    auto* source = from ? from->getComponent<engine::RectTransform>() : nullptr;
    auto* menu = mainMenu.get();
    auto* label = menu ? menu->coinsText.get() : nullptr;
    auto* target = label ? label->gameObject().getComponent<engine::RectTransform>() : nullptr;
    if (!source || !target) {
        landed();  // nothing to fly between: the reward still lands
        return;
    }
    AdsManager::AnimateStars(kFlyingCoins, source, target, std::move(landed));
}

// UpdateCoins reads the stored balance, so the coins must have been added before this runs. The
// calendar window stays only when there is a calendar and its keepOpen is set.
void DailyRewardsInterface::closeRewardPanel() {
    if (auto* m = mainMenu.get()) m->UpdateCoins();
    setShown(panelReward, false);
    setShown(parent, dailyRewards && dailyRewards->keepOpen);
}

void DailyRewardsInterface::plainClaimInterstitial() {
    if (OrvoRemoteConfig::intr_dly_rwd_cls) AdsManager::ShowInterstitilAd("inter_rewded_no_thanks", true);
}

void DailyRewardsInterface::PanelClaimBtnClk() {
    SoundController::PlayButtonSound();
    auto self = engine::Handle<DailyRewardsInterface>(this);
    switch (grantedReward.type) {
        case DailyRewardType::Coins:
            MainMenu::AddCoins(grantedReward.rewardAmount);
            if (auto st = world().prefs().save(); !st) world().logger().error(st.error().message);
            SoundController::playCoinColledSound();
            flyCoins(parent.get(), [self] {
                auto* s = self.get();
                if (!s) return;
                s->closeRewardPanel();
                s->plainClaimInterstitial();
            });
            break;
        case DailyRewardType::Character: {
            auto& prefs = world().prefs();
            // IsCharacterUnlocked accepts exactly 1. Writing the prefs directly makes the reward
            // count even when no MenuPanelSwitcher exists, and one save covers both the unlock and
            // the selection.
            prefs.setInt(MenuPanelSwitcher::UnlockKey(kCharacterReward), 1);
            prefs.setInt(MenuPanelSwitcher::kSelectedKey, kCharacterReward);
            if (auto st = prefs.save(); !st) world().logger().error(st.error().message);
            // UpdateButtons reads the unlock and the selection back from prefs, so it has to
            // follow the writes above.
            if (auto* menu = MenuPanelSwitcher::instance.get()) menu->UpdateButtons();
            setShown(panelReward, false);
            setShown(parent, dailyRewards && dailyRewards->keepOpen);
            plainClaimInterstitial();
            break;
        }
    }
}

void DailyRewardsInterface::PanelClaim2xBtnClk() {
    SoundController::PlayButtonSound();
    AdsManager::ShowRewardedAd("clain2x", [self = engine::Handle<DailyRewardsInterface>(this)] {
        auto* s = self.get();
        if (!s) return;
        // The doubled amount replaces the plain one: a reward of 50 adds 100 in total. 2LL makes
        // the product 64-bit, so a large int cannot overflow before AddCoins clamps it.
        MainMenu::AddCoins(2LL * s->grantedReward.rewardAmount);
        if (auto st = s->world().prefs().save(); !st) s->world().logger().error(st.error().message);
        SoundController::playCoinColledSound();
        s->flyCoins(s->panelReward.get(), [self] {
            if (auto* t = self.get()) t->closeRewardPanel();
        });
    });
}

}  // namespace parkour
