// The two-hour ad soak (data/scenarios/ad_soak.json): random fills, display
// failures, early closes, backgrounds and the SDK faults through the ads
// facade, ending with the ad invariants. It passes, repeats byte for byte,
// its saved journal checks out clean from the command line's check too, and
// it really went through the outcomes it is there for.

#include <sstream>

#include <gtest/gtest.h>

#include "app/ad_journal_file.hpp"
#include "app/headless_run.hpp"
#include "app/scene_services.hpp"
#include "app/static_calls.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/platform/paths.hpp"
#include "temp_dir.hpp"

namespace app_test {
namespace {

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

TEST(AdSoak, TwoHoursOfRandomAdOutcomesKeepEveryAdRule) {
    // The scenario drives the mediation controller through the facade's
    // static calls; a build without either cannot run it (without the
    // controller the facade grants rewards with no ad at all).
    engine::TypeRegistry types;
    parkour::app::registerAllTypes(types);
    if (!parkour::app::gameStaticCalls().hasType("AdsManager") || !types.find("AdController"))
        GTEST_SKIP() << "the ads facade or the mediation controller is not in this build";
    TempDir tmp;
    std::string journals[2];
    for (auto& text : journals) {
        parkour::app::RunOptions o;
        o.scenario = engine::dataRoot() / "scenarios" / "ad_soak.json";
        o.dataDir = tmp / "data";
        std::filesystem::remove_all(*o.dataDir);
        o.journal = tmp / "soak.jsonl";
        o.logToStderr = false;
        std::ostringstream out, err;
        auto r = parkour::app::runScenario(o, out, err);
        ASSERT_EQ(r.exitCode, 0) << r.message;
        text = readFile(*o.journal);
    }
    EXPECT_EQ(journals[0], journals[1]);

    std::ostringstream out, err;
    EXPECT_EQ(parkour::app::checkAdJournalFile(tmp / "soak.jsonl", {}, out, err), 0) << out.str() << err.str();

    const std::string& j = journals[0];
    for (const char* seen : {R"("kind":"reward")", R"("event":"load_failed")", R"("event":"display_failed")",
                             R"("format":"app_open","event":"hidden")", R"("action":"ad","args":"close")",
                             R"("format":"rewarded","event":"reward")", R"("event":"resume")"})
        EXPECT_GT(count(j, seen), 0u) << "the soak never saw " << seen;
}

}  // namespace
}  // namespace app_test
