#pragma once
// A whole run of the game on a virtual clock: boot, the scenario's steps,
// the journal, the exit code. What `parkour --headless` does; tests call it
// directly.

#include <ostream>
#include <string>
#include <vector>

#include "app/exit_codes.hpp"
#include "app/run_options.hpp"
#include "engine/core/journal.hpp"

namespace parkour::app {

struct RunOutcome {
    int exitCode = 0;
    RunStatus status = RunStatus::Ok;
    std::string message;                 // why the run stopped early; empty on success
    std::vector<engine::ojson> journal;  // every line, when RunOptions::keepJournal asked for them
    std::size_t journalLines = 0;        // lines recorded
    double realTime = 0;                 // seconds the run took on its own clock
};

// `out` gets the summary when asked for; `err` gets the reason a run failed.
RunOutcome runScenario(const RunOptions& options, std::ostream& out, std::ostream& err);
int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace parkour::app
