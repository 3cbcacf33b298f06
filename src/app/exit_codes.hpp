#pragma once
// The automation runner's exit codes and end-of-run statuses. QA scripts
// branch on these, so the numbers and words never change meaning.

#include <string_view>

namespace parkour::app {

enum class ExitCode : int {
    Ok = 0,               // every step ran (or a quit step / the game ended the run)
    Internal = 1,         // the runner itself failed (should not happen)
    Invalid = 2,          // bad arguments or a bad scenario file; nothing ran
    ConditionFailed = 3,  // an expect did not hold, or a run_until timed out
    LoadFailed = 4,       // a scene or data file (prefs, build list) failed to load
    StepFailed = 5,       // a step could not be done (missing object, refused tap, failed call)
    SaveFailed = 6,       // saved data (prefs) or the journal could not be written
};

// A run stopped by signal N after a clean stop exits with 128 + N.
inline constexpr int kSignalExitBase = 128;

enum class RunStatus { Ok, Quit, Timeout, ExpectFailed, StepFailed, LoadFailed, Invalid, SaveFailed, Interrupted };

// The word written in the journal's end line: "ok", "quit", "timeout",
// "expect_failed", "step_failed", "load_failed", "invalid", "save_failed",
// "interrupted".
std::string_view runStatusName(RunStatus s);
// The exit code of a status; `signal` is the signal that interrupted the run.
int exitCodeFor(RunStatus s, int signal = 0);

}  // namespace parkour::app
