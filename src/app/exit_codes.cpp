/*
 * Turns the status a run ended with into the word for the journal and the number for the process
 * exit.
 */
#include "app/exit_codes.hpp"

namespace parkour::app {

std::string_view runStatusName(RunStatus s) {
    switch (s) {
        case RunStatus::Ok: return "ok";
        case RunStatus::Quit: return "quit";
        case RunStatus::Timeout: return "timeout";
        case RunStatus::ExpectFailed: return "expect_failed";
        case RunStatus::StepFailed: return "step_failed";
        case RunStatus::LoadFailed: return "load_failed";
        case RunStatus::Invalid: return "invalid";
        case RunStatus::SaveFailed: return "save_failed";
        case RunStatus::Interrupted: return "interrupted";
    }
    // Every enumerator returns above, so only a value outside the enum gets here.
    return "step_failed";
}

// Several statuses can share a code: Timeout and ExpectFailed both give 3, and only the status
// word tells them apart.
int exitCodeFor(RunStatus s, int signal) {
    auto code = [](ExitCode c) { return static_cast<int>(c); };
    switch (s) {
        case RunStatus::Ok:
        case RunStatus::Quit: return code(ExitCode::Ok);
        case RunStatus::Timeout:
        case RunStatus::ExpectFailed: return code(ExitCode::ConditionFailed);
        case RunStatus::StepFailed: return code(ExitCode::StepFailed);
        case RunStatus::Invalid: return code(ExitCode::Invalid);
        case RunStatus::LoadFailed: return code(ExitCode::LoadFailed);
        case RunStatus::SaveFailed: return code(ExitCode::SaveFailed);
        // The one status that uses the signal: SIGINT, number 2, gives 128 + 2 = 130.
        case RunStatus::Interrupted: return kSignalExitBase + signal;
    }
    return code(ExitCode::Internal);
}

}  // namespace parkour::app
