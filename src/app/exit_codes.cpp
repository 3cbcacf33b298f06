#include "app/exit_codes.hpp"

namespace parkour::app {

std::string_view runStatusName(RunStatus s) {
    switch (s) {
        case RunStatus::Ok: return "ok";
        case RunStatus::Quit: return "quit";
        case RunStatus::Timeout: return "timeout";
        case RunStatus::Failed: return "failed";
        case RunStatus::Invalid: return "invalid";
        case RunStatus::LoadFailed: return "load_failed";
    }
    return "failed";
}

ExitCode exitCodeFor(RunStatus s) {
    switch (s) {
        case RunStatus::Ok:
        case RunStatus::Quit: return ExitCode::Ok;
        case RunStatus::Timeout:
        case RunStatus::Failed: return ExitCode::ConditionFailed;
        case RunStatus::Invalid: return ExitCode::Invalid;
        case RunStatus::LoadFailed: return ExitCode::LoadFailed;
    }
    return ExitCode::Internal;
}

}  // namespace parkour::app
