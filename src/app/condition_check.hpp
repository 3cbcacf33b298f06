#pragma once
// Evaluates a run_until condition against the running world. One checker
// lives for one step: "log" and "journal" conditions only count what happened
// since the step began.

#include <cstddef>
#include <string>

#include "app/run_context.hpp"
#include "app/scenario.hpp"

namespace parkour::app {

class ConditionCheck {
public:
    ConditionCheck(RunContext& ctx, const Condition& condition);
    ~ConditionCheck();
    ConditionCheck(const ConditionCheck&) = delete;
    ConditionCheck& operator=(const ConditionCheck&) = delete;

    bool holds();
    // What the world looks like instead, for the timeout message.
    std::string currentState() const;

private:
    RunContext& ctx_;
    const Condition& condition_;
    std::size_t journalCursor_ = 0;
    bool journalSeen_ = false;
};

}  // namespace parkour::app
