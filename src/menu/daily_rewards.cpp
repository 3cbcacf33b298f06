/*
 * Runs the calendar from the record in the prefs store. Both Refresh and ClaimPrize start from
 * Status, which reads the record, has dailyRewardStatus work out the day and the wait, and
 * rewrites a record that lies in the future. Refresh puts the result on the texts, button and
 * cards each frame. ClaimPrize stores the new record first and then calls the listeners; this code
 * gives out no coins or characters itself.
 */
#include "menu/daily_rewards.hpp"

#include "engine/storage/prefs_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/world/world.hpp"

namespace parkour {

const char* dailyRewardTypeName(DailyRewardType t) {
    switch (t) {
        case DailyRewardType::Coins: return "Coins";
        case DailyRewardType::Character: return "Character";
    }
    return "Coins";
}

// Replaces the first {0} only: "Day {0}" with "3" gives "Day 3". A pattern without it comes back
// unchanged.
std::string fillPlaceholder(std::string pattern, const std::string& value) {
    if (auto at = pattern.find("{0}"); at != std::string::npos) pattern.replace(at, 3, value);
    return pattern;
}

void DailyRewardCard::Show(int day, const Reward& reward, bool claimed, bool current) {
    if (auto* t = dayText.get()) t->setText(fillPlaceholder(DailyRewards::kDayText, std::to_string(day)));
    if (auto* t = amountText.get())
        t->setText(reward.type == DailyRewardType::Character ? std::string("Character")
                                                              : std::to_string(reward.rewardAmount));
    // A reward without a sprite leaves the picture that is already there.
    if (auto* i = image.get(); i && reward.sprite) i->sprite = reward.sprite;
    // Refresh calls this every frame, so the markers are switched only when their state differs.
    if (auto* o = claimedMarker.get(); o && o->activeSelf() != claimed) o->setActive(claimed);
    if (auto* o = currentMarker.get(); o && o->activeSelf() != current) o->setActive(current);
}

Reward DailyRewards::GetReward(int day) const {
    // With 7 rewards, days 1 to 7 map to indexes 0 to 6; day 0 or 8 would read outside the vector.
    if (day < 1 || day > static_cast<int>(rewards.size())) {
        world().logger().warning("Daily rewards: there is no reward for day " + std::to_string(day) + " (the calendar has " +
                                 std::to_string(rewards.size()) + ")");
        return Reward{};
    }
    return rewards[static_cast<std::size_t>(day - 1)];
}

// The record is written on this same local scale, so stored and current times can be subtracted
// directly. Mixing in plain UTC would shift the wait by the offset.
std::int64_t DailyRewards::localNow() const {
    const auto& t = world().time();
    return t.unixNow() + t.utcOffset();
}

std::optional<DailyRewardRecord> DailyRewards::readRecord() {
    auto& prefs = world().prefs();
    if (!prefs.hasKey(kRecordKey)) return std::nullopt;
    const std::string text = prefs.getString(kRecordKey, "");
    auto r = parseRecord(text);
    // This is reached every frame through Refresh; remembering the text keeps one bad record from
    // being logged each time.
    if (!r && text != warnedRecord_) {
        warnedRecord_ = text;
        world().logger().warning(std::string("Daily rewards: the stored last claim \"") + text +
                                 "\" cannot be read; the calendar starts again at day 1");
    }
    return r;
}

DailyRewardStatus DailyRewards::Status() {
    auto record = readRecord();
    const std::int64_t now = localNow();
    DailyRewardStatus s = dailyRewardStatus(now, record, static_cast<int>(rewards.size()), resetPrize);
    if (s.recordFromFuture) {
        world().logger().warning("Daily rewards: the last claim lies " + std::to_string(record->lastClaim - now) +
                                 " s in the future; it counts as made now");
        // Storing the corrected time lets the countdown run. If the record stayed ahead, each call
        // would count the claim as made at its own now, and the wait would stay at a full day.
        record->lastClaim = now;
        world().prefs().setString(kRecordKey, recordText(*record));
        (void)world().prefs().save();
    }
    return s;
}

void DailyRewards::ClaimPrize() {
    const DailyRewardStatus s = Status();
    if (!s.available) {
        world().logger().log("Daily rewards: the next reward is due in " + countdownText(s.secondsLeft));
        return;
    }
    // Written before the listeners run, so one that asks Status already sees this claim. A failed
    // save is logged and the claim still goes on.
    world().prefs().setString(kRecordKey, recordText({localNow(), s.day}));
    if (auto st = world().prefs().save(); !st) world().logger().error(st.error().message);
    if (!keepOpen)
        if (auto* c = canvas.get()) c->setActive(false);
    // A listener may add or remove listeners: call a copy.
    auto run = listeners_;
    for (auto& [id, fn] : run)
        if (fn) fn(s.day);
    Refresh();
}

// Ids start at 1 and only go up, so 0 can stand for no listener.
int DailyRewards::AddClaimListener(ClaimListener l) {
    listeners_.emplace_back(nextListener_, std::move(l));
    return nextListener_++;
}

void DailyRewards::RemoveClaimListener(int id) {
    std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

void DailyRewards::Refresh() {
    const DailyRewardStatus s = Status();
    const std::string left = countdownText(s.secondsLeft);
    if (auto* t = textStatus.get()) t->setText(s.available ? kAvailableStatus : fillPlaceholder(kWaitingStatus, left));
    if (auto* t = textClaim.get()) t->setText(s.available ? kAvailableClaim : fillPlaceholder(kWaitingClaim, left));
    if (auto* b = btnClaim.get()) b->interactable = s.available;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        auto* card = cards[i].get();
        if (!card) continue;
        const int day = static_cast<int>(i) + 1;
        // A card beyond the list shows an empty reward. The check is made here because GetReward
        // would log a warning on every frame.
        const Reward r = day <= static_cast<int>(rewards.size()) ? rewards[i] : Reward{};
        // If s.day is 3, cards 1 and 2 are marked claimed and card 3 current, also while the
        // player still waits for day 3. Back at day 1, no card is marked claimed.
        card->Show(day, r, day < s.day, day == s.day);
    }
}

}  // namespace parkour
