#pragma once
// Whole headless runs of the shipped game (its start-up scene holds the
// dialog bridge, the internet watch, the country check and the permission
// request) with a scenario of the test's own.

#include <optional>
#include <sstream>
#include <string>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "app/headless_run.hpp"
#include "support/temp_dir.hpp"

namespace platform_test {

class GameRun : public ::testing::Test {
protected:
    // `remoteConfig`: --remote-config (a file or an address).
    parkour::app::RunOutcome run(const std::string& scenario, std::optional<std::string> remoteConfig = std::nullopt) {
        const int n = ++runs_;
        const auto file = tmp_ / ("scenario" + std::to_string(n) + ".json");
        test_support::writeFile(file, scenario);
        parkour::app::RunOptions o;
        o.scenario = file;
        o.dataDir = tmp_ / ("data" + std::to_string(n));
        o.logToStderr = false;
        o.keepJournal = true;
        // The ad controller drops informational lines from its creation on;
        // these tests read the platform's own, so the journal keeps them all.
        o.journalAllLogs = true;
        o.remoteConfig = std::move(remoteConfig);
        std::ostringstream out, err;
        return parkour::app::runScenario(o, out, err);
    }
    static std::vector<engine::ojson> linesOf(const parkour::app::RunOutcome& r, const std::string& kind) {
        std::vector<engine::ojson> out;
        for (const auto& l : r.journal)
            if (l["kind"] == kind) out.push_back(l);
        return out;
    }
    static std::vector<std::string> logs(const parkour::app::RunOutcome& r, const std::string& containing) {
        std::vector<std::string> out;
        for (const auto& l : r.journal)
            if (l["kind"] == "log" && l["text"].get<std::string>().find(containing) != std::string::npos)
                out.push_back(l["level"].get<std::string>() + ": " + l["text"].get<std::string>());
        return out;
    }

    test_support::TempDir tmp_;
    int runs_ = 0;
};

}  // namespace platform_test
