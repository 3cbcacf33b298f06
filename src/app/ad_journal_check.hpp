#pragma once
// Reads a run's journal line by line and holds the ad layer to its rules:
// rewards only for rewarded ads watched and closed (one each), full-screen
// capping and spacing on the local clock ("rt"), no app-open ad on the
// return from another full-screen ad, one load in flight per format, and
// the doubling retry delays. Fed one line at a time, in order; it keeps a
// few numbers per format, never the lines, so a two-hour journal costs what
// a two-second one does. See docs/automation.md, "Ad invariants".

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/ad_journal_line.hpp"
#include "app/ad_journal_rules.hpp"

namespace parkour::app {

struct AdViolation {
    std::int64_t frame = 0;
    double rt = 0;
    std::string rule;  // "reward", "reward_lost", "capping", "spacing", "app_open_on_return", "load_in_flight", "retry"
    std::string what;  // what was seen

    // "frame 812 (rt 13.533): capping: ..."
    std::string describe() const;
};

class AdJournalCheck {
public:
    explicit AdJournalCheck(AdJournalRules rules = {}) : rules_(rules) {}

    // Every violation as it is found, for a listing; the check keeps only the first.
    void onViolation(std::function<void(const AdViolation&)> fn) { report_ = std::move(fn); }

    void feed(const AdJournalLine& line);
    template <class J>
    void feedJson(const J& line) {
        feed(adJournalLine(line));
    }
    // The journal is over (or a condition looks now): a load held back in
    // case a show request of the same moment excused it is judged.
    void settle();

    bool clean() const { return count_ == 0; }
    std::uint64_t violations() const { return count_; }
    const std::optional<AdViolation>& first() const { return first_; }
    std::uint64_t linesRead() const { return lines_; }

private:
    // Where a line is: its frame and how many steps were journaled before
    // it. A show request and the load it causes share a moment.
    struct Moment {
        std::int64_t frame = -1;
        std::uint64_t steps = 0;
        bool operator==(const Moment&) const = default;
    };
    static constexpr int kFormats = 3;  // interstitial, rewarded, app_open (mediation)
    static constexpr int kRetryTimers = 16;

    struct Format {
        bool loading = false;
        Moment loadAt;
        double loadSince = 0;
        std::int64_t loadFrame = 0;
        int failures = 0;  // consecutive
        double lastFailure = 0;
        // When the retries scheduled by failures fall due; a load without a
        // show request uses up the earliest one due. A retry may come later
        // than due (delayed calls stand still in the background; the
        // app-open count of failures never goes back to 0), never earlier.
        std::array<double, kRetryTimers> due{};
        int dueCount = 0;
        Moment askedAt;            // the last moment the game asked to show this format
        std::optional<AdViolation> heldRetry;  // a fast load not yet excused
        Moment heldAt;
        // The retry a load used up, given back when a show request of the
        // same moment turns out to have caused the load.
        std::optional<double> usedDue;
        Moment usedAt;
    };
    struct Screen {  // the full-screen ad up now, or last
        bool open = false;
        std::string sdk, format;
        std::int64_t frame = 0;
        double rt = 0;
        std::optional<std::int64_t> closedInFrame;  // its closing callback came in this frame
    };
    struct Rewarded {
        bool shown = false;   // a mediation rewarded ad was shown and has not closed
        bool rewarded = false;  // its reward callback came
        int payable = 0;      // closed after its reward, reward line not yet seen
        bool paid = false;
        std::string placement;
        std::int64_t frame = 0;
        Moment shownAt;
        // Asked for by a facade call of the scenario (its step line shares the
        // show's moment), whose reward the runner journals: a reward it
        // granted must be paid in the moment it closes.
        bool byCall = false;
        std::optional<Moment> owedAt;
        std::int64_t owedFrame = 0;
        double owedRt = 0;
    };

    void onRequest(const AdJournalLine& line, int format);
    void onEvent(const AdJournalLine& line, int format);
    void onReward(const AdJournalLine& line);
    void checkLoad(int format);
    void checkShow(const AdJournalLine& line);
    void asked(int format);
    void addDue(Format& s, double due);
    void commitHeld(bool all);
    // A reward owed since an earlier moment and not paid: lost.
    void checkOwed(bool all);
    void restartCapping(bool interstitial, bool appOpen, const std::string& by);
    double capping() const;
    void violate(std::string rule, std::string what);
    void reset();

    AdJournalRules rules_;
    std::function<void(const AdViolation&)> report_;
    std::optional<AdViolation> first_;
    std::uint64_t count_ = 0, lines_ = 0;

    // The line being read.
    Moment now_;
    double rt_ = 0;
    std::uint64_t steps_ = 0;
    // A delayed call counts the frame that scheduled it, so a retry may come
    // up to one frame short of its delay.
    double frameSeconds_ = 1.0 / 60;

    std::optional<double> remoteCapping_;
    std::array<Format, kFormats> formats_{};
    Screen screen_;
    Rewarded rewarded_;
    // Capping and spacing starts (nullopt: nothing closed yet).
    std::optional<double> interCap_, appOpenCap_, interSpacing_, rewardedSpacing_;
    std::int64_t interCapFrame_ = 0, appOpenCapFrame_ = 0;
    std::string interCapBy_, appOpenCapBy_;
    // A mediation app-open close restarts capping only while app-open loads
    // are allowed, which the journal shows as its reload in the same moment.
    std::optional<Moment> appOpenClosedAt_;
};

}  // namespace parkour::app
