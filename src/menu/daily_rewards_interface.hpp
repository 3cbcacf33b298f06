#pragma once
// What a claimed daily reward gives: coins (offered plain, or doubled after
// a rewarded ad) or character 4, unlocked and selected. The coins are stored
// at once; the menu's counter changes when the fly-in of coins lands. A plain
// claim may be followed by an interstitial with the ad break
// (intr_dly_rwd_cls); the doubled one never is.
//
// Scene fields: mainMenu, parent (the calendar window), panelReward,
// panelClaimBtn, _2xRewardBtn, noThanksBtn, textReward, imageReward. The
// calendar (DailyRewards) sits on the same object.

#include "engine/core/component.hpp"
#include "menu/daily_rewards.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace parkour {

class MainMenu;

class DailyRewardsInterface : public engine::Component {
public:
    static constexpr int kCharacterReward = 4;
    static constexpr int kFlyingCoins = 8;

    engine::Handle<MainMenu> mainMenu;
    engine::Handle<engine::GameObject> parent;
    engine::Handle<engine::GameObject> panelReward;
    engine::Handle<engine::GameObject> panelClaimBtn;
    engine::Handle<engine::GameObject> _2xRewardBtn;
    engine::Handle<engine::GameObject> noThanksBtn;
    engine::Handle<engine::Text> textReward;
    engine::Handle<engine::Image> imageReward;
    engine::Handle<DailyRewards> dailyRewards;
    Reward grantedReward;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void OnClaimPrize(int day);
    void PanelClaimBtnClk();
    void PanelClaim2xBtnClk();

private:
    void flyCoins(engine::GameObject* from, std::function<void()> landed);
    void closeRewardPanel();
    void plainClaimInterstitial();
    int listener_ = 0;
};

}  // namespace parkour
