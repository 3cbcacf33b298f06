#pragma once
// Reports how long a level has been played: at the first frame at or after
// each listed minute of game time since the level's first frame, the text
// prefix + minute + suffix goes to the log and out as a custom analytics
// event, once per minute and level load. Game time stands still behind a
// timed ad break, so that time does not count.
//
// Scene fields: logMinutes (whole minutes, tested in list order), prefix, suffix.
// Set at run time: startTime (game seconds), triggeredLogs.

#include <set>
#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace parkour {

class TimeLogger : public engine::Component {
public:
    std::vector<int> logMinutes;
    std::string prefix;
    std::string suffix;
    double startTime = 0;
    std::set<int> triggeredLogs;

    void start() override;
    void update() override;
};

}  // namespace parkour
