#pragma once
// Carries out one scenario step in a running world, as a tester at the
// device would: tap, type, wait, send the app to the background. What each
// step does is its entry's runner (step_kinds.cpp); this class journals the
// step and gives the runners the run and the wording of their failures.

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

    // For the steps' runners.
    RunContext& ctx() { return ctx_; }
    const ScreenshotRules& screenshots() const { return screenshots_; }
    // "FILE: step N (\"kind\"): what", the run ending with `status`.
    Stop failed(const Step& s, const std::string& what, RunStatus status = RunStatus::StepFailed) const;
    // The step's place as failures word it, with the rounds of the repeats around it.
    FieldReader where(const Step& s) const;
    // A repeat's rounds: enter before the first, count each, leave after the last.
    void enterRepeat(std::size_t count) { rounds_.emplace_back(0, count); }
    void nextRound() { ++rounds_.back().first; }
    void leaveRepeat() { rounds_.pop_back(); }

private:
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
