#pragma once
// Reports how long the session has lasted: fixed milestones from 1 to 50
// minutes, counted on real time from the object's start, one custom event
// each (and a static notification for game code). Nothing is stored.
//
// Scene fields: for1minutes ... for5minutes, for10minutes, for15inutes ...
// for50inutes (one flag per milestone).

#include "analytics/static_event.hpp"
#include "engine/core/component.hpp"
#include "engine/core/static_state.hpp"

namespace parkour {

class OrvoSessionAnalyticsManager : public engine::Component {
public:
    enum class SessionThreshold {
        Session_1_Minutes = 0,
        Session_2_Minutes,
        Session_3_Minutes,
        Session_4_Minutes,
        Session_5_Minutes,
        Session_10_Minutes,
        Session_15_Minutes,
        Session_20_Minutes,
        Session_25_Minutes,
        Session_30_Minutes,
        Session_35_Minutes,
        Session_40_Minutes,
        Session_45_Minutes,
        Session_50_Minutes,
    };

    static inline engine::Handle<OrvoSessionAnalyticsManager> Instance;

    bool for1minutes = true;
    bool for2minutes = true;
    bool for3minutes = true;
    bool for4minutes = true;
    bool for5minutes = true;
    bool for10minutes = true;
    bool for15inutes = true;
    bool for20inutes = true;
    bool for25inutes = true;
    bool for30inutes = true;
    bool for35inutes = true;
    bool for40inutes = true;
    bool for45inutes = true;
    bool for50inutes = true;
    int currentMinutes = 0;

    static inline StaticEvent on1minuteMethod, on2minuteMethod, on3minuteMethod, on4minuteMethod, on5minuteMethod,
        on10minuteMethod, on15minuteMethod, on20minuteMethod, on25minuteMethod, on30minuteMethod, on35minuteMethod,
        on40minuteMethod, on45minuteMethod, on50minuteMethod;

    void awake() override;
    void start() override;

private:
    engine::Routine SessionTimer();
    void SendAnalytics(const char* eventName);
    PARKOUR_STATICS(OrvoSessionAnalyticsManager, Instance, on1minuteMethod, on2minuteMethod, on3minuteMethod,
                    on4minuteMethod, on5minuteMethod, on10minuteMethod, on15minuteMethod, on20minuteMethod,
                    on25minuteMethod, on30minuteMethod, on35minuteMethod, on40minuteMethod, on45minuteMethod,
                    on50minuteMethod);
};

}  // namespace parkour
