#pragma once
// The few lines a person reads after a run (./run prints them): which scenes
// loaded when, what the journal holds, warnings and errors, the prefs the run
// wrote, where it ended and how.

#include <ostream>
#include <string>
#include <vector>

#include "app/exit_codes.hpp"
#include "engine/core/journal.hpp"

namespace parkour::app {

struct RunEnd {
    std::string finalScene;
    RunStatus status = RunStatus::Ok;
    std::string message;  // why it stopped, when it did not finish
};

void printSummary(std::ostream& out, const std::vector<engine::ojson>& journal, const RunEnd& end);

}  // namespace parkour::app
