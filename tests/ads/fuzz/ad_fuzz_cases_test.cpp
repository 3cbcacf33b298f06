// The scenarios the ad fuzzing found breaking the ad layer, kept as they were
// printed (tests/ads/fuzz/cases/*.json): each must now run clean, the ad
// invariants held and the ads still serving at the end. The table says what
// each one broke; a case file without a row fails, so none is forgotten.

#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/headless_run.hpp"
#include "support/temp_dir.hpp"

namespace ad_fuzz {
namespace {

const std::map<std::string, std::string> kCases = {
    {"double_tap_rewarded",
     "a second rewarded request while the first ad was starting took its reward (seed 171, before the mend)"},
    {"home_before_displayed",
     "home pressed between a show request and its displayed callback let an app-open ad come over the ad "
     "(seed 240, before the mend)"},
    {"direct_app_open_at_resume",
     "the direct network's app-open show queued at a return ran over a full-screen ad asked for in that moment "
     "(seed 119, before the mend)"},
    {"lost_hidden",
     "full-screen ads whose hidden callback never came held the screen for the rest of the run (seed 13)"},
    {"load_answer_lost",
     "a retry's load of a ready rewarded ad, used up by a show before the answer, never got one from the "
     "simulated SDK: the load mark stayed and no rewarded ad loaded again until a tap (seed 4679 of the long run)"},
    {"home_in_the_frame_of_a_close",
     "the ad rules took a home press in the frame a rewarded ad closed for the return from that ad (seed 10)"},
};

TEST(AdFuzzCases, EveryScenarioTheFuzzingFoundRunsClean) {
    const std::filesystem::path dir = PARKOUR_AD_FUZZ_CASES;
    std::map<std::string, std::filesystem::path> files;
    if (std::filesystem::is_directory(dir))
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().extension() == ".json") files[e.path().stem().string()] = e.path();
    for (const auto& [name, what] : kCases) EXPECT_TRUE(files.count(name)) << "no case file for " << name;
    test_support::TempDir tmp;
    for (const auto& [name, file] : files) {
        auto row = kCases.find(name);
        EXPECT_NE(row, kCases.end()) << name << ".json has no row in kCases saying what it broke";
        parkour::app::RunOptions o;
        o.scenario = file;
        o.dataDir = tmp / name;
        o.logToStderr = false;
        std::ostringstream out, err;
        const auto r = parkour::app::runScenario(o, out, err);
        EXPECT_EQ(r.exitCode, 0) << name << " (" << (row == kCases.end() ? "?" : row->second) << "): " << r.message;
    }
}

}  // namespace
}  // namespace ad_fuzz
