// The ad layer under random player timing and SDK faults: every seed's
// scenario (ad_scenario_generator.hpp) runs the whole game headless and must
// end with exit 0: the ad invariants held, and a rewarded ad (and an
// interstitial) still showed at the end. A failing seed prints its scenario,
// ready to save and run (`parkour --headless --scenario FILE`), and writes it
// to ad_fuzz_failures/seed_N.json.
//
// CI runs seeds 1 to 256 in four parts (ctest runs them side by side; 32
// seeds in the sanitizer build).
// PARKOUR_AD_FUZZ_SEEDS=N and PARKOUR_AD_FUZZ_FIRST=K widen the run to
// seeds K .. K+N-1, PARKOUR_AD_FUZZ_PARTS=P splits them in P parts (one a
// process: tools/ad_fuzz.sh), PARKOUR_AD_FUZZ_OUT names the folder the
// failing scenarios go to.

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ad_scenario_generator.hpp"
#include "app/headless_run.hpp"
#include "support/temp_dir.hpp"

namespace ad_fuzz {
namespace {

// The sanitizer build runs an eighth of them: it finds memory faults on the
// same random paths, at five times the cost a seed.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::uint64_t kCiSeeds = 32;
#else
constexpr std::uint64_t kCiSeeds = 256;
#endif

std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(v, &end, 10);
    return end && *end == '\0' ? n : fallback;
}

// Four parts for the test suite; the long run's tool asks for one a job.
int parts() { return static_cast<int>(std::clamp<std::uint64_t>(envNumber("PARKOUR_AD_FUZZ_PARTS", 4), 1, 64)); }

// Lines the ad layer logs on the paths the earlier rounds found broken: the
// seeds must keep reaching them, or the run proves little.
struct Path {
    const char* what;
    const char* line;
};
constexpr Path kPaths[] = {
    {"a second rewarded request while the first is starting or up", "Rewarded ad already showing; request ignored"},
    {"a return from the background while a full-screen ad is asked for",
     "Not Showing App Open Ad: a full-screen ad is showing"},
    {"the direct app-open queued at a return yielding to a full-screen ad asked for in that moment",
     "App open ad not shown: another full-screen ad is showing."},
    {"a full-screen ad whose close never came, given up", "never reported its close"},
};

struct SeedResult {
    bool ok = true;
    std::string report;
    std::vector<bool> reached = std::vector<bool>(std::size(kPaths));
};

SeedResult runSeed(std::uint64_t seed, const test_support::TempDir& tmp) {
    const Json scenario = generateAdScenario(seed);
    const std::string text = scenarioText(scenario);
    const auto file = tmp / ("seed_" + std::to_string(seed) + ".json");
    test_support::writeFile(file, text);
    parkour::app::RunOptions o;
    o.scenario = file;
    o.dataDir = tmp / ("data_" + std::to_string(seed));
    o.logToStderr = false;
    o.keepJournal = true;
    o.journalAllLogs = true;
    std::ostringstream out, err;
    const parkour::app::RunOutcome r = parkour::app::runScenario(o, out, err);
    std::filesystem::remove_all(*o.dataDir);
    std::filesystem::remove(file);

    SeedResult result;
    for (const auto& line : r.journal) {
        if (line["kind"] != "log") continue;
        const std::string& t = line["text"].get_ref<const std::string&>();
        for (std::size_t i = 0; i < std::size(kPaths); ++i)
            if (t.find(kPaths[i].line) != std::string::npos) result.reached[i] = true;
    }
    if (r.exitCode == 0) return result;

    result.ok = false;
    std::filesystem::path outDir = std::getenv("PARKOUR_AD_FUZZ_OUT") ? std::getenv("PARKOUR_AD_FUZZ_OUT") : "ad_fuzz_failures";
    const auto saved = outDir / ("seed_" + std::to_string(seed) + ".json");
    test_support::writeFile(saved, text);
    result.report = "seed " + std::to_string(seed) + ": exit " + std::to_string(r.exitCode) + ": " + r.message +
                    "\nsaved as " + std::filesystem::absolute(saved).string() +
                    "; run it with: parkour --headless --scenario FILE --journal j.jsonl, then "
                    "parkour --check-ad-journal j.jsonl\n" + text;
    return result;
}

class AdFuzz : public ::testing::TestWithParam<int> {};

TEST_P(AdFuzz, RandomAdScenariosKeepTheAdRulesAndStillShowAds) {
    const std::uint64_t first = envNumber("PARKOUR_AD_FUZZ_FIRST", 1);
    const std::uint64_t count = envNumber("PARKOUR_AD_FUZZ_SEEDS", kCiSeeds);
    const int part = GetParam();
    test_support::TempDir tmp;
    std::vector<bool> reached(std::size(kPaths));
    int failures = 0, shown = 0;
    std::uint64_t ran = 0;
    for (std::uint64_t k = static_cast<std::uint64_t>(part); k < count; k += static_cast<std::uint64_t>(parts()), ++ran) {
        SeedResult r = runSeed(first + k, tmp);
        for (std::size_t i = 0; i < reached.size(); ++i) reached[i] = reached[i] || r.reached[i];
        if (r.ok) continue;
        ++failures;
        // The first few in full; the rest are saved all the same.
        if (shown++ < 3) ADD_FAILURE() << r.report;
    }
    EXPECT_EQ(failures, 0) << failures << " of " << ran << " seeds failed (part " << part << ")";
    // A handful of seeds (the sanitizer build's) need not reach every path.
    if (ran < 32) return;
    for (std::size_t i = 0; i < reached.size(); ++i)
        EXPECT_TRUE(reached[i]) << "no seed of part " << part << " reached " << kPaths[i].what << " (\""
                                << kPaths[i].line << "\")";
}

INSTANTIATE_TEST_SUITE_P(Seeds, AdFuzz, ::testing::Range(0, parts()));

// PARKOUR_AD_FUZZ_PRINT=N writes seed N's scenario to the failures' folder
// without running it (tools/ad_fuzz.sh --print N).
TEST(AdScenarioGenerator, WritesOneSeedsScenarioWhenAskedTo) {
    const char* seed = std::getenv("PARKOUR_AD_FUZZ_PRINT");
    if (!seed || !*seed) GTEST_SKIP() << "PARKOUR_AD_FUZZ_PRINT names no seed";
    const std::uint64_t n = envNumber("PARKOUR_AD_FUZZ_PRINT", 0);
    const std::filesystem::path outDir = std::getenv("PARKOUR_AD_FUZZ_OUT") ? std::getenv("PARKOUR_AD_FUZZ_OUT") : "ad_fuzz_failures";
    const auto file = outDir / ("seed_" + std::to_string(n) + ".json");
    test_support::writeFile(file, scenarioText(generateAdScenario(n)));
    std::cout << "seed " << n << ": " << std::filesystem::absolute(file).string() << "\n";
}

// The generator is a pure function of the seed: a printed seed reproduces.
TEST(AdScenarioGenerator, TheSameSeedGivesTheSameScenarioAndOthersDiffer) {
    EXPECT_EQ(scenarioText(generateAdScenario(7)), scenarioText(generateAdScenario(7)));
    EXPECT_NE(scenarioText(generateAdScenario(7)), scenarioText(generateAdScenario(8)));
    EXPECT_EQ(Json::parse(scenarioText(generateAdScenario(7))), generateAdScenario(7));
}

}  // namespace
}  // namespace ad_fuzz
