#pragma once
// The automation runner's exit codes and end-of-run statuses. QA scripts
// branch on these, so the numbers and words never change meaning.

#include <string_view>

namespace parkour::app {

enum class ExitCode : int {
    Ok = 0,               // every step ran (or a quit step / the game ended the run)
    Internal = 1,         // the runner itself failed (should not happen)
    Invalid = 2,          // bad arguments or a bad scenario file; nothing ran
    ConditionFailed = 3,  // something the script expected did not hold
    LoadFailed = 4,       // a scene or data file (prefs, build list) failed to load
};

enum class RunStatus { Ok, Quit, Timeout, Failed, Invalid, LoadFailed };

// The word written in the journal's end line: "ok", "quit", "timeout",
// "failed", "invalid", "load_failed".
std::string_view runStatusName(RunStatus s);
ExitCode exitCodeFor(RunStatus s);

}  // namespace parkour::app
