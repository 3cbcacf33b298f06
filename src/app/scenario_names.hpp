#pragma once
// Names in a scenario the runner can check before anything runs: component
// types and their methods (call steps) and fields (value conditions), and
// the arguments a method takes. Object paths and scene names are checked when
// the step runs, since scenes are data.

#include "app/scenario.hpp"
#include "app/static_calls.hpp"
#include "engine/core/result.hpp"

namespace engine {
class TypeRegistry;
}

namespace parkour::app {

// The first unknown name, as "FILE: step N (\"call\"): ..." with the valid names.
engine::Status checkScenarioNames(const Scenario& scenario, const engine::TypeRegistry& types,
                                  const StaticCalls& statics);

}  // namespace parkour::app
