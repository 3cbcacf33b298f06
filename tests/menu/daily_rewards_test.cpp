// The daily-reward calendar: the 24-hour rhythm on the clock's local
// date-time (across midnight and a month's end), streaks and their reset,
// the countdown texts, and what a clock set back or a stored claim from the
// future or in an unreadable form does.

#include <gtest/gtest.h>

#include "engine/core/calendar.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/world/world.hpp"
#include "menu/daily_rewards.hpp"
#include "support/warnings.hpp"

namespace parkour {
namespace {

using engine::calendar::toUnixSeconds;

std::int64_t at(int y, int mo, int d, int h, int mi) { return toUnixSeconds({y, mo, d, h, mi, 0}); }

TEST(DailyRewardRhythm, OneClaimPerDayAcrossMidnightAndMonthEnd) {
    struct Case {
        const char* what;
        std::int64_t claim, now;
        bool available;
        int day;
        const char* left;
    };
    const Case cases[] = {
        {"just before midnight, ten minutes after", at(2026, 1, 31, 23, 50), at(2026, 2, 1, 0, 0), false, 3, "23:50:00"},
        {"a new date is not yet a new day", at(2026, 1, 31, 23, 50), at(2026, 2, 1, 23, 49), false, 3, "00:01:00"},
        {"24 hours later, in the next month", at(2026, 1, 31, 23, 50), at(2026, 2, 1, 23, 50), true, 3, "00:00:00"},
        {"the last moment of the streak", at(2026, 2, 28, 12, 0), at(2026, 3, 2, 11, 59), true, 3, "00:00:00"},
        {"two days missed start again", at(2026, 2, 28, 12, 0), at(2026, 3, 2, 12, 0), true, 1, "00:00:00"},
        {"leap-year month end", at(2028, 2, 28, 20, 0), at(2028, 2, 29, 19, 0), false, 3, "01:00:00"},
    };
    for (const auto& c : cases) {
        const auto s = dailyRewardStatus(c.now, DailyRewardRecord{c.claim, 2}, 7, true);
        EXPECT_EQ(s.available, c.available) << c.what;
        EXPECT_EQ(s.day, c.day) << c.what;
        EXPECT_EQ(countdownText(s.secondsLeft), c.left) << c.what;
        EXPECT_FALSE(s.recordFromFuture) << c.what;
    }
    // Past the last day the calendar starts over; without the reset a long absence keeps the streak.
    EXPECT_EQ(dailyRewardStatus(at(2026, 1, 9, 0, 0), DailyRewardRecord{at(2026, 1, 8, 0, 0), 7}, 7, true).day, 1);
    EXPECT_EQ(dailyRewardStatus(at(2026, 5, 1, 0, 0), DailyRewardRecord{at(2026, 1, 8, 0, 0), 3}, 7, false).day, 4);
    EXPECT_EQ(countdownText(100 * 3600 + 61), "100:01:01");
}

TEST(DailyRewardRhythm, RecordsThatCannotBeReadAreNoClaim) {
    for (const char* bad : {"", ";", "12", "12;", ";3", "x;3", "12;3;4", "99999999999999999999999;1", "12 ;3"})
        EXPECT_FALSE(parseRecord(bad).has_value()) << bad;
    auto r = parseRecord(recordText({-3600, 5}));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->lastClaim, -3600);
    EXPECT_EQ(r->lastDay, 5);
}

struct Calendar : ::testing::Test {
    engine::World w;
    std::vector<std::string> warnings;
    DailyRewards* cal = nullptr;
    engine::Text* status = nullptr;
    engine::Text* claim = nullptr;
    engine::Button* button = nullptr;
    std::vector<int> claimed;

    void SetUp() override {
        w.makeCurrent();
        w.logger().setStderr(false);
        test_support::collectWarnings(w.logger(), warnings);
        // 2026-01-31 23:30 local time, at UTC+2.
        w.time().setClockStart(at(2026, 1, 31, 21, 30), 7200);
        auto* o = w.createObject("Calendar");
        status = w.createObject("Status")->addComponent<engine::Text>();
        claim = w.createObject("Claim")->addComponent<engine::Text>();
        button = claim->gameObject().addComponent<engine::Button>();
        cal = o->addComponent<DailyRewards>();
        cal->rewards = {{DailyRewardType::Coins, 50, 0, nullptr},
                        {DailyRewardType::Coins, 100, 0, nullptr},
                        {DailyRewardType::Character, 0, 0, nullptr}};
        cal->textStatus = status;
        cal->textClaim = claim;
        cal->btnClaim = button;
        cal->AddClaimListener([this](int day) { claimed.push_back(day); });
        w.frame(1.0 / 60);
    }
    void passHours(double h) {
        w.advanceRealTime(h * 3600);
        w.frame(1.0 / 60);
    }
};

TEST_F(Calendar, ClaimsFollowTheRhythmAndTheTextsCountDown) {
    EXPECT_EQ(status->text, "You can claim your reward!");
    EXPECT_EQ(claim->text, "Claim your reward!");
    EXPECT_TRUE(button->interactable);
    cal->ClaimPrize();
    EXPECT_EQ(claimed, std::vector<int>{1});
    EXPECT_EQ(status->text, "Come back in 24:00:00 for your next reward");
    EXPECT_FALSE(button->interactable);
    cal->ClaimPrize();  // not yet due: nothing
    passHours(1);       // past midnight, into February
    EXPECT_EQ(claim->text, "Reward In 23:00:00");
    EXPECT_EQ(claimed.size(), 1u);
    passHours(23);
    cal->ClaimPrize();
    passHours(24);
    cal->ClaimPrize();
    passHours(24);
    cal->ClaimPrize();  // after the last day the list starts over
    EXPECT_EQ(claimed, (std::vector<int>{1, 2, 3, 1}));
    // The record survives in the store, with the claim's local time.
    EXPECT_EQ(w.prefs().getString(DailyRewards::kRecordKey, ""),
              recordText({at(2026, 1, 31, 23, 30) + 3 * 86400, 1}));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(Calendar, AClaimFromTheFutureCountsAsMadeNow) {
    // A clock set forward to 2030 wrote this; back on the right date the
    // player waits one day, not four years.
    w.prefs().setString(DailyRewards::kRecordKey, recordText({at(2030, 1, 1, 0, 0), 2}));
    w.frame(1.0 / 60);
    EXPECT_EQ(status->text, "Come back in 24:00:00 for your next reward");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("in the future"), std::string::npos);
    passHours(24);
    cal->ClaimPrize();
    EXPECT_EQ(claimed, std::vector<int>{3});
}

TEST_F(Calendar, AClockSetBackAfterAClaimWaitsAtMostADay) {
    cal->ClaimPrize();
    w.time().setClockStart(at(2026, 1, 25, 0, 0), 7200);  // the player sets the date a week back
    w.frame(1.0 / 60);
    EXPECT_EQ(claim->text, "Reward In 24:00:00");
    passHours(24);
    EXPECT_EQ(claim->text, "Claim your reward!");
}

TEST_F(Calendar, AnUnreadableRecordStartsAtDayOneWithOneWarning) {
    w.prefs().setString(DailyRewards::kRecordKey, "garbage");
    for (int i = 0; i < 3; ++i) w.frame(1.0 / 60);
    EXPECT_EQ(warnings.size(), 1u);
    cal->ClaimPrize();
    EXPECT_EQ(claimed, std::vector<int>{1});
    EXPECT_EQ(cal->GetReward(9).rewardAmount, 0);  // no such day: an empty reward, said so
    EXPECT_EQ(warnings.size(), 2u);
}

}  // namespace
}  // namespace parkour
