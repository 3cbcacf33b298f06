#pragma once
// The steps and conditions as --help lists them and as docs/automation.md
// tables them, both from the runner's tables (step_kinds.cpp,
// condition_kinds.cpp), so neither can name a step the runner does not know.

#include <string>

namespace parkour::app {

// "Scenario steps:" and "Conditions:", each entry's usage and the first
// sentence of its help, for the --help footer.
std::string scenarioHelp();

// The markdown tables of docs/automation.md's "Steps" and "Conditions",
// header row included.
std::string stepsMarkdown();
std::string conditionsMarkdown();

}  // namespace parkour::app
