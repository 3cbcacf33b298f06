#pragma once
// The daily-reward calendar: a list of rewards, one per day, one claim per 24
// hours of the clock's local date-time (daily_reward_rhythm.hpp), its window
// with the status and countdown texts and a card per day, and a claim that
// records itself and then tells its listeners which day was claimed.
//
// The last claim is kept in the prefs store under "DailyRewards_LastClaim" as
// "<local seconds>;<day>". A record that cannot be read counts as no claim
// (with one warning); a record later than now is counted as made now and
// stored so (the clock was set back, or a clock set forward wrote it).
//
// Scene fields: rewards (list of {type, rewardAmount, axeIndex, sprite}),
// keepOpen (the window stays open after a claim), resetPrize (start again at
// day 1 after a missed day), canvas (the window's root, hidden after a claim
// unless keepOpen), textStatus, textClaim (the claim button's label),
// btnClaim (usable only while a reward is due), cards (one DailyRewardCard
// per day, in order).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/sprite.hpp"
#include "menu/daily_reward_rhythm.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace parkour {

enum class DailyRewardType { Coins = 0, Character = 1 };
const char* dailyRewardTypeName(DailyRewardType t);  // "Coins", "Character"

struct Reward {
    DailyRewardType type = DailyRewardType::Coins;
    int rewardAmount = 0;
    int axeIndex = 0;
    engine::SpriteRef sprite;
};

// One day's card in the calendar window: "Day {0}", the reward's amount and
// picture, and markers for days already claimed and for the day now due.
class DailyRewardCard : public engine::Component {
public:
    engine::Handle<engine::Text> dayText;
    engine::Handle<engine::Text> amountText;
    engine::Handle<engine::Image> image;
    engine::Handle<engine::GameObject> claimedMarker;
    engine::Handle<engine::GameObject> currentMarker;

    void Show(int day, const Reward& reward, bool claimed, bool current);
};

class DailyRewards : public engine::Component {
public:
    static constexpr const char* kRecordKey = "DailyRewards_LastClaim";
    static constexpr const char* kAvailableStatus = "You can claim your reward!";
    static constexpr const char* kAvailableClaim = "Claim your reward!";
    static constexpr const char* kWaitingStatus = "Come back in {0} for your next reward";
    static constexpr const char* kWaitingClaim = "Reward In {0}";
    static constexpr const char* kDayText = "Day {0}";

    std::vector<Reward> rewards;
    bool keepOpen = true;
    bool resetPrize = true;
    engine::Handle<engine::GameObject> canvas;
    engine::Handle<engine::Text> textStatus;
    engine::Handle<engine::Text> textClaim;
    engine::Handle<engine::Button> btnClaim;
    std::vector<engine::Handle<DailyRewardCard>> cards;

    // Day counted from 1; a day outside the list gives an empty coin reward (with a warning).
    Reward GetReward(int day) const;
    // The calendar as of now (a record from the future is rewritten here).
    DailyRewardStatus Status();
    // The claim button: records the claim, then raises the prize-claimed
    // notification with the day. Does nothing while no reward is due.
    void ClaimPrize();

    // The prize-claimed notification.
    using ClaimListener = std::function<void(int day)>;
    int AddClaimListener(ClaimListener l);
    void RemoveClaimListener(int id);

    void onEnable() override { Refresh(); }
    void update() override { Refresh(); }
    // Texts, button and cards as of now.
    void Refresh();

private:
    std::int64_t localNow() const;
    std::optional<DailyRewardRecord> readRecord();
    std::vector<std::pair<int, ClaimListener>> listeners_;
    int nextListener_ = 1;
    std::string warnedRecord_;
};

// "Come back in {0} ..." with {0} replaced.
std::string fillPlaceholder(std::string pattern, const std::string& value);

}  // namespace parkour
