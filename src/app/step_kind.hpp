#pragma once
// The runner's steps, one entry each in the table of step_kinds.cpp: the
// action key, how the step is read from a scenario (and checked before the
// run), what it does in the running world, and the help text that --help and
// docs/automation.md show. Adding a step is one entry there; its arguments are
// a struct of its own, kept in the step as std::any.

#include <any>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/condition.hpp"
#include "app/field_reader.hpp"
#include "engine/core/result.hpp"

namespace parkour::app {

struct Stop;
class StepRunner;
struct StepKind;
class RunDemand;
struct ClockUnits;

struct Step {
    std::size_t index = 0;  // position in "steps", from 0 as in the file; a repeated step's repeat's
    std::string label;      // where it is: "3", or "3.1" for the second step inside the repeat at 3
    std::string kind;       // the action key: "run", "run_until", ...
    std::any action;        // what the step's reader made of it: RunStep, CallStep, ...
    nlohmann::json written;  // the step as in the file, for the journal
    const StepKind* type = nullptr;

    template <class T>
    const T* get() const {
        return std::any_cast<T>(&action);
    }
    template <class T>
    const T& as() const {
        return std::any_cast<const T&>(action);
    }
    // The condition the step waits for or checks, if any.
    const Condition* condition() const;
};

// What a step's reader sees.
struct StepReading {
    const FieldReader& r;          // words messages as "FILE: step N (\"kind\"): ..."
    const nlohmann::json& step;    // the whole step object
    const nlohmann::json& value;   // the action key's value
    nlohmann::json& running;       // the service sections as merged by the steps so far
    int depth = 0;                 // repeats around this step
    // Reads steps nested in this one, numbered from its label.
    std::function<engine::Result<std::vector<Step>>(const nlohmann::json&)> nested;

    // The step object may hold only these keys (the action key among them).
    engine::Status onlyKeys(std::initializer_list<std::string_view> keys) const { return r.onlyKeys(step, keys, ""); }
};

struct StepKind {
    std::string_view name;   // the action key
    std::string_view usage;  // as written in a scenario: {"run": S}
    std::string_view help;   // what it does (markdown); --help shows its first sentence
    engine::Result<std::any> (*read)(const StepReading&);
    std::optional<Stop> (*run)(StepRunner&, const Step&);
    const Condition* (*condition)(const Step&) = nullptr;  // for steps that wait for or check one
    // The most the step can ask of the run, checked before it starts
    // (scenario_budget.hpp); none: one step that runs no frame.
    RunDemand (*demand)(const Step&, const ClockUnits&) = nullptr;
};

// Every step, in the order docs/automation.md lists them.
std::span<const StepKind> stepKinds();
const StepKind* findStepKind(std::string_view name);
// "\"run\", \"run_until\", ...", for messages.
std::string stepKindNames();

inline const Condition* Step::condition() const { return type && type->condition ? type->condition(*this) : nullptr; }

}  // namespace parkour::app
