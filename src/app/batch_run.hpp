#pragma once
// `parkour --headless --scenarios DIR|FILE... --report FILE`: many scenarios
// in one go, each in a fresh data folder unless it names one, and a JUnit
// XML report with one test case per scenario (CI systems read it).

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/headless_run.hpp"
#include "engine/core/result.hpp"

namespace parkour::app {

struct BatchCase {
    std::filesystem::path scenario;
    RunOutcome outcome;
    double seconds = 0;  // the run's real time on its own clock
};

// The scenario files of the arguments: files as given, folders' *.json
// files sorted by name (not their subfolders). An Error names a missing one.
engine::Result<std::vector<std::filesystem::path>> collectScenarios(const std::vector<std::filesystem::path>& args);

// The report, escaped for XML attribute and text use.
std::string junitReport(const std::vector<BatchCase>& cases);

// Runs every scenario with `base`'s other settings. Exit: 0 when all pass,
// else the first failing scenario's code; a signal stops the batch after the
// current scenario (128 + N); 6 when the report cannot be written.
int runBatch(const RunOptions& base, const std::vector<std::filesystem::path>& scenarios,
             const std::filesystem::path& report, std::ostream& out, std::ostream& err);

}  // namespace parkour::app
