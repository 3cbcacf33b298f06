#include "level/time_logger.hpp"

#include "analytics/orvo_analysis_manager.hpp"
#include "engine/world/world.hpp"

namespace parkour {

void TimeLogger::start() { startTime = world().time().time(); }

void TimeLogger::update() {
    // Kept in double: a float's seconds drift after hours of play, and a
    // minute boundary must be seen at the frame it is crossed.
    const double elapsedMinutes = (world().time().time() - startTime) / 60.0;
    for (int m : logMinutes) {
        if (elapsedMinutes < m || triggeredLogs.contains(m)) continue;
        const std::string text = prefix + std::to_string(m) + suffix;
        world().logger().log(text);
        if (auto* analytics = OrvoAnalysisManager::instance()) analytics->CustomEvent(text);
        triggeredLogs.insert(m);
    }
}

}  // namespace parkour
