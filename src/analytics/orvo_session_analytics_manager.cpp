/*
 * Runs a routine that wakes once a second and compares a counter with a table of minute marks. A
 * mark that is reached goes to the analytics manager as a custom event, into currentMinutes and
 * out through the mark's static event. The routine ends by itself after the last mark, or near its
 * start when no manager is registered.
 */
#include "analytics/orvo_session_analytics_manager.hpp"

#include "analytics/orvo_analysis_manager.hpp"
#include "engine/world/world.hpp"

namespace parkour {

namespace {

struct Milestone {
    const char* name;
    int minutes;
    // A pointer to member, so the shared table can read the flag of whichever instance runs the
    // timer.
    bool OrvoSessionAnalyticsManager::*flag;
    StaticEvent* event;
};

using M = OrvoSessionAnalyticsManager;
const Milestone kMilestones[] = {
    {"Session_1_Minutes", 1, &M::for1minutes, &M::on1minuteMethod},
    {"Session_2_Minutes", 2, &M::for2minutes, &M::on2minuteMethod},
    {"Session_3_Minutes", 3, &M::for3minutes, &M::on3minuteMethod},
    {"Session_4_Minutes", 4, &M::for4minutes, &M::on4minuteMethod},
    {"Session_5_Minutes", 5, &M::for5minutes, &M::on5minuteMethod},
    {"Session_10_Minutes", 10, &M::for10minutes, &M::on10minuteMethod},
    {"Session_15_Minutes", 15, &M::for15inutes, &M::on15minuteMethod},
    {"Session_20_Minutes", 20, &M::for20inutes, &M::on20minuteMethod},
    {"Session_25_Minutes", 25, &M::for25inutes, &M::on25minuteMethod},
    {"Session_30_Minutes", 30, &M::for30inutes, &M::on30minuteMethod},
    {"Session_35_Minutes", 35, &M::for35inutes, &M::on35minuteMethod},
    {"Session_40_Minutes", 40, &M::for40inutes, &M::on40minuteMethod},
    {"Session_45_Minutes", 45, &M::for45inutes, &M::on45minuteMethod},
    {"Session_50_Minutes", 50, &M::for50inutes, &M::on50minuteMethod},
};

// Fifty minutes in seconds, matching the last row; a later row needs a larger value here, or the
// loop ends before reaching it.
constexpr int kLastSecond = 3000;

}  // namespace

void OrvoSessionAnalyticsManager::awake() { Instance = this; }

void OrvoSessionAnalyticsManager::start() { startRoutine(SessionTimer()); }

engine::Routine OrvoSessionAnalyticsManager::SessionTimer() {
    co_await engine::WaitForSecondsRealtime(0.5);
    currentMinutes = 0;
    if (!OrvoAnalysisManager::instance()) co_return;
    // One check per completed one-second wait, so time spent suspended counts
    // no further than the wait that was in progress.
    for (int i = 0;;) {
        co_await engine::WaitForSecondsRealtime(1.0);
        for (const Milestone& m : kMilestones) {
            // i is 0 after the first wait and 60 on the 61st pass, where the one-minute row
            // matches. The flag is read at that moment, so switching it off during play still
            // suppresses its mark.
            if (i != m.minutes * 60 || !(this->*m.flag)) continue;
            SendAnalytics(m.name);
            currentMinutes = m.minutes;
            if (m.event->HasSubscribers()) m.event->Raise();
        }
        // The test follows the table scan, so i == 3000 is still checked before the loop stops.
        if (++i > kLastSecond) co_return;
    }
}

void OrvoSessionAnalyticsManager::SendAnalytics(const char* eventName) {
    // Looked up plainly: a missing manager here is not worth a warning each time.
    OrvoAnalysisManager* a = OrvoAnalysisManager::Instance.get();
    // With sendAnalytics off only the custom event is dropped; currentMinutes and the static event
    // still go ahead.
    if (a && a->sendAnalytics) a->CustomEvent(eventName);
}

}  // namespace parkour
