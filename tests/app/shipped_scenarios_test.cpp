// The scenarios shipped in data/scenarios run against the real game: each
// one checks out, ends with exit 0, and gives the same journal bytes every
// time it runs. A change to the game's scenes that breaks a shipped scenario,
// or that lets the machine or the run leak into the journal, fails here.

#include <algorithm>
#include <sstream>

#include "app/headless_run.hpp"
#include "app/scenario.hpp"
#include "engine/platform/paths.hpp"
#include "temp_dir.hpp"

namespace app_test {
namespace {

std::vector<std::filesystem::path> shippedScenarios() {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    // The two-hour ad soak has a test of its own (ad_soak_test.cpp).
    for (const auto& e : std::filesystem::directory_iterator(engine::dataRoot() / "scenarios", ec))
        if (e.path().extension() == ".json" && e.path().filename() != "ad_soak.json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ShippedScenarios, IncludeTheDemo) {
    auto all = shippedScenarios();
    EXPECT_NE(std::find(all.begin(), all.end(), engine::dataRoot() / "scenarios" / "demo.json"), all.end());
}

TEST(ShippedScenarios, EachPassesAndRepeatsByteForByte) {
    TempDir tmp;
    int n = 0;
    for (const auto& file : shippedScenarios()) {
        SCOPED_TRACE(file.string());
        auto parsed = parkour::app::loadScenario(file);
        ASSERT_TRUE(parsed.ok()) << parsed.error().message;
        std::string journals[2];
        ++n;
        for (auto& text : journals) {
            // The same settings each time: a fresh data folder at the same path.
            parkour::app::RunOptions o;
            o.scenario = file;
            o.dataDir = tmp / ("data" + std::to_string(n));
            std::filesystem::remove_all(*o.dataDir);
            o.journal = tmp / ("journal" + std::to_string(n) + ".jsonl");
            o.logToStderr = false;
            std::ostringstream out, err;
            auto r = parkour::app::runScenario(o, out, err);
            EXPECT_EQ(r.exitCode, 0) << err.str();
            text = readFile(*o.journal);
        }
        EXPECT_FALSE(journals[0].empty());
        EXPECT_EQ(journals[0], journals[1]);
    }
}

}  // namespace
}  // namespace app_test
