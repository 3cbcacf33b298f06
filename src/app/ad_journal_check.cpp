/*
 * Replays a journal line by line against a model of the ad rules: which loads are in flight, which
 * ad is on screen, when capping and spacing last restarted, and whether a rewarded ad has been
 * paid out. feed first moves the clock and closes what the previous moment left open, then passes
 * the line on by its kind; requests are judged by the state that earlier lines built. Two
 * verdicts, an early retry and a lost reward, wait until their moment is over, so settle has to
 * follow the last line.
 */
#include "app/ad_journal_check.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/json_text.hpp"

namespace parkour::app {

namespace {

// Journal times are tick counts written as decimals; a rule that allows an
// ad "at or after" a time must not fail on the last bit.
constexpr double kEps = 1e-6;

// These numbers index both kFormatNames and formats_, so the orders have to agree.
constexpr int kInterstitial = 0, kRewarded = 1, kAppOpen = 2;
constexpr const char* kFormatNames[] = {"interstitial", "rewarded", "app_open"};

// Gives -1 for an unknown format; callers test for a negative index before they touch formats_.
int formatIndex(std::string_view f) {
    for (int i = 0; i < 3; ++i)
        if (f == kFormatNames[i]) return i;
    return -1;
}

// Seconds for messages, to the millisecond: differences of journal times
// carry the last bits of their sums.
std::string secs(double v) { return numberText(std::round(v * 1000) / 1000); }

std::string at(std::int64_t frame, double rt) { return "frame " + std::to_string(frame) + " (rt " + secs(rt) + ")"; }

// What the game's own lines say when a show request finds no ad ready: it
// then loads at once, whatever the retry delay.
struct NotReady {
    std::string_view text;
    int format;
    bool exact;
};
// With exact set the whole line must equal the text; otherwise the text may stand anywhere in it.
constexpr NotReady kNotReadyLogs[] = {{"Interstitial Ad is not ready yet", kInterstitial, false},
                                      {"Rewarded Ad is not ready yet", kRewarded, false},
                                      {"Load App Open Ad", kAppOpen, true}};
// The facade's operations that ask for a full-screen format.
constexpr std::pair<std::string_view, int> kShowCalls[] = {
    {"ShowInterstitilAd", kInterstitial}, {"ShowInterstitialAd", kInterstitial}, {"ShowRewardedAd", kRewarded}};
constexpr std::string_view kNoRewardedAlert = "Ad is Not Available right now.";

// The game's own give-up on a full-screen ad whose close never came (its
// close guard): the ad counts as closed, or as failed when it never came on
// screen, as if the SDK had said so.
struct GaveUp {
    std::string_view prefix;
    const char* sdk;
    const char* format;
    const char* closed;  // the event it stands for
    const char* failed;
};
constexpr GaveUp kGaveUpLogs[] = {
    {"AdController: the interstitial ad never reported its close", "mediation", "interstitial", "hidden", "display_failed"},
    {"AdController: the rewarded ad never reported its close", "mediation", "rewarded", "hidden", "display_failed"},
    {"AdController: the app-open ad never reported its close", "mediation", "app_open", "hidden", "display_failed"},
    {"OrvoAdmob: the app-open ad never reported its close", "network", "app_open", "closed", "failed_to_open"}};

}  // namespace

std::string AdViolation::describe() const { return at(frame, rt) + ": " + rule + ": " + what; }

// An interval fixed in the rules wins over the one the journal reported; the default applies when
// neither is set.
double AdJournalCheck::capping() const {
    return rules_.cappingSeconds ? *rules_.cappingSeconds : remoteCapping_.value_or(AdJournalRules::kDefaultCapping);
}

// Stamps the violation with the current time. The held verdicts do not come through here, because
// they carry the time of an earlier line.
void AdJournalCheck::violate(std::string rule, std::string what) {
    AdViolation v{now_.frame, rt_, std::move(rule), std::move(what)};
    ++count_;
    if (!first_) first_ = v;
    if (report_) report_(v);
}

// The violation count, the first violation and the step number are kept, so a journal with several
// runs adds up its violations.
void AdJournalCheck::reset() {
    formats_ = {};
    screen_ = {};
    rewarded_ = {};
    interCap_ = appOpenCap_ = interSpacing_ = rewardedSpacing_ = std::nullopt;
    appOpenClosedAt_ = std::nullopt;
    remoteCapping_ = std::nullopt;
}

// Turns held retry violations into counted ones. Unless all is set, one from the current moment
// stays held, since a show request later in that moment can still excuse the load.
void AdJournalCheck::commitHeld(bool all) {
    for (Format& f : formats_) {
        if (!f.heldRetry || (!all && f.heldAt == now_)) continue;
        AdViolation v = std::move(*f.heldRetry);
        f.heldRetry.reset();
        ++count_;
        // A verdict that was held replaces the first violation when its frame is earlier; on the
        // same frame the one counted before stays.
        if (!first_ || v.frame < first_->frame) first_ = v;
        if (report_) report_(v);
    }
}

void AdJournalCheck::checkOwed(bool all) {
    Rewarded& r = rewarded_;
    if (!r.owedAt || (!all && *r.owedAt == now_)) return;
    r.owedAt.reset();
    // The reward came in the meantime: onReward sets payable to 0 but leaves owedAt for this check
    // to clear.
    if (r.payable == 0) return;
    AdViolation v{r.owedFrame, r.owedRt, "reward_lost",
                  "the rewarded ad shown for " + inQuotes(r.placement) + " at frame " + std::to_string(r.frame) +
                      " granted its reward and closed, and no reward came"};
    ++count_;
    if (!first_ || v.frame < first_->frame) first_ = v;
    if (report_) report_(v);
}

// Without this call after the last line, verdicts held in the final moment would never be counted.
void AdJournalCheck::settle() {
    commitHeld(true);
    checkOwed(true);
}

// Notes that the format was requested in this moment, which excuses a load on either side of the
// request. A load already held as an early retry is cleared, and a retry timer that such a load
// used up is put back: if it took the timer due at 20.0, that timer is waiting again.
void AdJournalCheck::asked(int format) {
    Format& f = formats_[format];
    f.askedAt = now_;
    if (f.heldRetry && f.heldAt == now_) f.heldRetry.reset();
    if (f.usedDue && f.usedAt == now_) addDue(f, *f.usedDue);
    f.usedDue.reset();
}

void AdJournalCheck::addDue(Format& s, double due) {
    // A retry that fired into a load in flight (or a format switched off)
    // left no line and stays here; with the list full the earliest, the
    // likeliest to be such a one, makes room.
    if (s.dueCount < kRetryTimers)
        s.due[s.dueCount++] = due;
    else
        *std::min_element(s.due.begin(), s.due.end()) = due;
}

void AdJournalCheck::feed(const AdJournalLine& line) {
    ++lines_;
    // A moment is a frame together with a step number. A line without a frame or time keeps the
    // last known ones.
    const Moment was = now_;
    if (line.frame) now_.frame = *line.frame;
    if (line.rt) rt_ = *line.rt;
    now_.steps = steps_;
    // Runs before the line is handled, so that a line of the new moment can no longer excuse a
    // load of the old one.
    if (!(now_ == was)) {
        commitHeld(false);
        checkOwed(false);
        if (appOpenClosedAt_ && !(*appOpenClosedAt_ == now_)) appOpenClosedAt_.reset();
    }
    // This mark lasts for the whole frame of the close, even across several steps in it.
    if (screen_.closedInFrame && now_.frame > *screen_.closedInFrame) screen_.closedInFrame.reset();

    const std::string& kind = line.kind;
    if (kind == "ad" || kind == "ad_event") {
        // Load and retry tracking covers the mediation SDK alone; lines of another SDK get -1 and
        // can still affect the screen state.
        const int f = line.sdk == "mediation" ? formatIndex(line.format) : -1;
        if (kind == "ad")
            onRequest(line, f);
        else
            onEvent(line, f);
    } else if (kind == "reward") {
        onReward(line);
    } else if (kind == "step") {
        if (line.action == "call") {
            for (auto [name, format] : kShowCalls)
                if (line.method == name) asked(format);
            // The show line precedes its step line within the same moment, so an equal shownAt
            // ties the ad to this call. Just such ads are later held to owe a reward.
            if (line.method == "ShowRewardedAd" && rewarded_.shown && rewarded_.shownAt == now_) rewarded_.byCall = true;
        }
        // Raised after the step is handled, so the step line closes its own moment and the next
        // line opens another.
        ++steps_;
    } else if (kind == "log") {
        for (const NotReady& n : kNotReadyLogs)
            if (n.exact ? line.text == n.text : line.text.find(n.text) != std::string::npos) asked(n.format);
        for (const GaveUp& g : kGaveUpLogs) {
            if (line.text.rfind(g.prefix, 0) != 0) continue;
            // The copy keeps the log line's frame and time, and onEvent then treats it as if the
            // SDK had reported the close or failure.
            AdJournalLine event = line;
            event.kind = "ad_event";
            event.sdk = g.sdk;
            event.format = g.format;
            event.event = line.text.find("counts as closed") != std::string::npos ? g.closed : g.failed;
            onEvent(event, event.sdk == "mediation" ? formatIndex(event.format) : -1);
        }
    } else if (kind == "dialog") {
        if (line.event == "shown" && line.message == kNoRewardedAlert) asked(kRewarded);
    } else if (kind == "run") {
        if (line.event == "start") {
            reset();
            // The frame length is the tolerance for retry timers in checkLoad; at 60 fps it is
            // about 0.0167 s. A missing or zero rate leaves the previous value.
            if (line.fps && *line.fps > 0) frameSeconds_ = 1.0 / *line.fps;
        }
        if (line.event == "resume") {
            asked(kAppOpen);  // the game's app-open attempt on every return
            // A background step's return after an ad's close is a return of its
            // own, not the return from that ad.
            screen_.closedInFrame.reset();
        }
    } else if (kind == "remote_config" && line.event == "values") {
        if (line.adDelayTime) remoteCapping_ = *line.adDelayTime;
    }
}

void AdJournalCheck::onRequest(const AdJournalLine& line, int f) {
    if (line.op == "load" && f >= 0) checkLoad(f);
    // The direct network's app-open ad has no index but still covers the screen, so its shows are
    // checked too.
    const bool fullScreen = f >= 0 || (line.sdk == "network" && line.format == "app_open");
    if (line.op != "show" || !fullScreen) return;
    checkShow(line);
    if (f >= 0) asked(f);
}

void AdJournalCheck::checkShow(const AdJournalLine& line) {
    const std::string &sdk = line.sdk, &fmt = line.format;
    // Two cases count as a return from an ad: one is still open, or one closed earlier in this
    // same frame.
    if (fmt == "app_open" && (screen_.open || screen_.closedInFrame))
        violate("app_open_on_return", sdk + " app-open ad shown on the return from the " + screen_.sdk + " " +
                                          screen_.format + " ad shown at " + at(screen_.frame, screen_.rt));
    if (sdk == "mediation") {
        // With no earlier close nothing is too early. For a start at 100 and 10 s, a show at
        // 109.9999995 passes thanks to kEps, and one at 109.9 does not.
        auto early = [&](const std::optional<double>& since, double seconds) {
            return since && rt_ + kEps < *since + seconds;
        };
        auto capped = [&](const std::optional<double>& since, std::int64_t frame, const std::string& by) {
            violate("capping", fmt + " shown " + secs(rt_ - *since) + " s after the " + by + " close at " +
                                   at(frame, *since) + "; the capping interval is " + numberText(capping()) + " s");
        };
        if (fmt == "interstitial") {
            // Capping and spacing run on separate clocks, so a single interstitial can break both
            // rules.
            if (early(interCap_, capping())) capped(interCap_, interCapFrame_, interCapBy_);
            if (early(interSpacing_, rules_.interstitialSpacing))
                violate("spacing", "interstitial shown " + secs(rt_ - *interSpacing_) + " s after rt " +
                                       secs(*interSpacing_) + "; the spacing is " +
                                       numberText(rules_.interstitialSpacing) + " s");
        } else if (fmt == "app_open") {
            if (early(appOpenCap_, capping())) capped(appOpenCap_, appOpenCapFrame_, appOpenCapBy_);
        } else if (fmt == "rewarded") {
            // Rewarded ads are held to their spacing but not to the capping interval.
            if (early(rewardedSpacing_, rules_.rewardedSpacing))
                violate("spacing", "rewarded shown " + secs(rt_ - *rewardedSpacing_) + " s after rt " +
                                       secs(*rewardedSpacing_) + "; the spacing is " +
                                       numberText(rules_.rewardedSpacing) + " s");
            // A fresh record drops the reward state of the ad before, so its payment cannot be
            // matched to this one.
            rewarded_ = Rewarded{};
            rewarded_.shown = true;
            rewarded_.placement = line.placement;
            rewarded_.frame = now_.frame;
            rewarded_.shownAt = now_;
        }
    }
    screen_ = Screen{true, sdk, fmt, now_.frame, rt_, std::nullopt};
}

// Each clock stores its own time, frame and cause, because the two can restart at different closes
// and the messages name the one that applied.
void AdJournalCheck::restartCapping(bool interstitial, bool appOpen, const std::string& by) {
    if (interstitial) {
        interCap_ = rt_;
        interCapFrame_ = now_.frame;
        interCapBy_ = by;
    }
    if (appOpen) {
        appOpenCap_ = rt_;
        appOpenCapFrame_ = now_.frame;
        appOpenCapBy_ = by;
    }
}

void AdJournalCheck::onEvent(const AdJournalLine& line, int f) {
    const std::string &sdk = line.sdk, &fmt = line.format, &event = line.event;
    if (sdk == "mediation" && event == "initialized") {
        // A first interstitial is therefore also subject to spacing: initialized at 2 with a
        // spacing of 30 s, it may show from 32.
        interSpacing_ = rewardedSpacing_ = rt_;  // both formats start their spacing when they are set up
        return;
    }
    const bool closing = event == "hidden" || event == "display_failed" || event == "closed" || event == "failed_to_open";
    // A close that names another SDK or format than the ad on screen leaves the screen state
    // alone.
    if (closing && screen_.open && screen_.sdk == sdk && screen_.format == fmt) {
        screen_.open = false;
        screen_.closedInFrame = now_.frame;
    }
    if (f < 0) return;
    Format& s = formats_[f];
    // Either answer ends the load in flight. Failures count in a row, and a successful load sets
    // them back to 0, which also shortens the next wait to that of a first failure.
    if (event == "loaded" || event == "load_failed") {
        s.loading = false;
        if (event == "loaded") {
            s.failures = 0;
        } else {
            ++s.failures;
            s.lastFailure = rt_;
            addDue(s, rt_ + rules_.retryDelay(s.failures));
        }
        return;
    }
    if (event == "hidden" || event == "display_failed") asked(f);  // both reload at once
    if (f == kRewarded) {
        if (event == "reward" && rewarded_.shown) rewarded_.rewarded = true;
        if (closing && rewarded_.shown) {
            rewarded_.shown = false;
            // The reward has to arrive while the ad is shown and be followed by a normal close; an
            // ad that ends in display_failed pays nothing.
            if (event == "hidden" && rewarded_.rewarded) {
                rewarded_.payable = 1;
                // Other shows may pay as well, but their missing reward is not reported.
                if (rewarded_.byCall) {
                    rewarded_.owedAt = now_;
                    rewarded_.owedFrame = now_.frame;
                    rewarded_.owedRt = rt_;
                }
            }
        }
    }
    // A failed display restarts neither capping nor spacing.
    if (event != "hidden") return;
    if (f == kInterstitial) {
        restartCapping(true, true, "interstitial");
        interSpacing_ = rt_;
    } else if (f == kRewarded) {
        restartCapping(true, false, "rewarded");  // a rewarded close does not cap app-open ads
        rewardedSpacing_ = rt_;
    } else {
        // The capping restart waits for an app-open load in the same moment; checkLoad performs
        // it.
        appOpenClosedAt_ = now_;
    }
}

void AdJournalCheck::onReward(const AdJournalLine& line) {
    const std::string& placement = line.placement;
    // The first reward uses up the payment, even when its placement is wrong, so the next one
    // counts as a second reward.
    if (rewarded_.payable > 0) {
        rewarded_.payable = 0;
        rewarded_.paid = true;
        if (placement != rewarded_.placement)
            violate("reward", "reward for " + inQuotes(placement) + " after the rewarded ad shown for " +
                                  inQuotes(rewarded_.placement) + " at frame " + std::to_string(rewarded_.frame));
        if (rules_.rewardRestartsCapping) {
            restartCapping(true, false, "rewarded (reward)");
            interSpacing_ = rt_;
        }
        return;
    }
    if (rewarded_.paid)
        violate("reward", "a second reward for the rewarded ad shown for " + inQuotes(rewarded_.placement) +
                              " at frame " + std::to_string(rewarded_.frame));
    else
        violate("reward", "reward for " + inQuotes(placement) +
                              " without a mediation rewarded ad that delivered its reward and then closed");
}

void AdJournalCheck::checkLoad(int f) {
    Format& s = formats_[f];
    const std::string name = kFormatNames[f];
    // The load that directly follows the close is taken as the sign that the close was handled,
    // and it restarts capping for interstitial and app-open ads. In a later moment the mark is
    // gone and capping stays as it was.
    if (f == kAppOpen && appOpenClosedAt_ && *appOpenClosedAt_ == now_) {
        restartCapping(true, true, "app_open");
        appOpenClosedAt_.reset();
    }
    // A rewarded load may be replaced once rewardedLoadReset has passed; with 30 s and a load
    // begun at 50, a new one is allowed from 80.
    if (s.loading && !(f == kRewarded && rt_ + kEps >= s.loadSince + rules_.rewardedLoadReset))
        violate("load_in_flight", name + " load while the load at " + at(s.loadFrame, s.loadSince) +
                                      " has not been answered");

    // A load with no timers, no failures and no request also passes, as the first load does.
    if (s.askedAt == now_) {
        // A show request of an unready ad loads at once.
    } else if (s.dueCount > 0 || s.failures > 0) {
        auto* first = std::min_element(s.due.begin(), s.due.begin() + s.dueCount);
        // A timer may fire up to one frame early: at 60 fps, one due at 30.0 accepts a load at
        // 29.99. The timer is then removed by moving the last entry into its place, so the list is
        // unordered and the earliest is searched for each time.
        if (first != s.due.begin() + s.dueCount && *first <= rt_ + frameSeconds_ + kEps) {
            // Remembered so that asked can return the timer if a request in this moment turns out
            // to explain the load.
            s.usedDue = *first;
            s.usedAt = now_;
            *first = s.due[--s.dueCount];
        } else if (s.failures > 0) {
            const double wait = rules_.retryDelay(s.failures);
            // Held instead of reported, because the line that shows the request may come after the
            // load in the same moment.
            s.heldRetry = AdViolation{now_.frame, rt_, "retry",
                                      name + " load " + secs(rt_ - s.lastFailure) + " s after failed load " +
                                          std::to_string(s.failures) + " in a row; the retry waits " +
                                          numberText(wait) + " s and no show of it was asked for"};
            s.heldAt = now_;
        }
    }
    // Set even after a violation, so that later loads are judged against the newest one.
    s.loading = true;
    s.loadSince = rt_;
    s.loadFrame = now_.frame;
}

}  // namespace parkour::app
