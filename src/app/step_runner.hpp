#pragma once
// Carries out one scenario step in a running world, as a tester at the
// device would: tap, type, wait, send the app to the background.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/run_context.hpp"
#include "app/scenario.hpp"
#include "app/screenshot_path.hpp"

namespace parkour::app {

class StepRunner {
public:
    StepRunner(RunContext& ctx, const std::string& file, ScreenshotRules screenshots = {})
        : ctx_(ctx), file_(file), screenshots_(std::move(screenshots)) {}

    // Runs the step and journals it ("step" line). Nothing when the run goes
    // on with the next step.
    std::optional<Stop> run(const Step& step);

private:
    std::optional<Stop> run(const Step& s, const RunStep& a);
    std::optional<Stop> run(const Step& s, const RunUntilStep& a);
    std::optional<Stop> run(const Step& s, const ExpectStep& a);
    std::optional<Stop> run(const Step& s, const ClickStep& a);
    std::optional<Stop> run(const Step& s, const CallStep& a);
    std::optional<Stop> run(const Step& s, const TypeStep& a);
    std::optional<Stop> run(const Step& s, const BackgroundStep& a);
    std::optional<Stop> run(const Step& s, const DumpStep& a);
    std::optional<Stop> run(const Step& s, const SetStep& a);
    std::optional<Stop> run(const Step& s, const AdStep& a);
    std::optional<Stop> run(const Step& s, const DialogStep& a);
    std::optional<Stop> run(const Step& s, const LoadStep& a);
    std::optional<Stop> run(const Step& s, const ScreenshotStep& a);
    std::optional<Stop> run(const Step& s, const QuitStep& a);
    std::optional<Stop> run(const Step& s, const MoveStep& a);
    std::optional<Stop> run(const Step& s, const JumpStep& a);
    std::optional<Stop> run(const Step& s, const RepeatStep& a);
    std::optional<Stop> run(const Step& s, const OrbitStep& a);

    // "FILE: step N (\"kind\"): what", the run ending with `status`.
    Stop failed(const Step& s, const std::string& what, RunStatus status = RunStatus::StepFailed) const;
    // The step's journal line: index, action, arguments, and why it failed.
    void journalStep(const Step& s, const std::optional<Stop>& stop);

    // ", round 2 of 5" for a step inside repeats (innermost first), else nothing.
    std::string roundText() const;

    RunContext& ctx_;
    const std::string& file_;
    ScreenshotRules screenshots_;
    std::vector<std::pair<std::size_t, std::size_t>> rounds_;  // (round from 1, of) of each repeat running, outermost first
};

}  // namespace parkour::app
