// The journal streams to its file: a long run holds no more memory than a
// short one. Live heap bytes come from this program's counting operator new.

#include "../app/run_fixture.hpp"
#include "counting_new.hpp"

namespace app_test {
namespace {

TEST_F(HeadlessRunTest, ALongJournalCostsNoMoreMemoryThanAShortOne) {
    // The probe logs a long line every frame once asked: the journal grows
    // with the run, the scenario does not. Only the run itself is measured
    // (the fixture reads the journal file back afterwards).
    auto peakOf = [&](int seconds) {
        const auto file = tmp_ / ("chat" + std::to_string(seconds) + ".json");
        writeFile(file, R"({"steps": [{"call": {"component": "Probe", "method": "Chat"}}, {"run": )" +
                            std::to_string(seconds) + "}]}");
        parkour::app::RunOptions o;
        o.scenario = file;
        o.journal = tmp_ / ("chat" + std::to_string(seconds) + ".jsonl");
        o.dataDir = tmp_ / ("chat-data" + std::to_string(seconds));
        o.dataRoot = root();
        o.logToStderr = false;
        o.extraTypes = registerProbe;
        std::ostringstream out, err;
        alloc_test::resetPeakBytes();
        auto r = parkour::app::runScenario(o, out, err);
        const long long peak = alloc_test::peakBytesSinceReset();
        EXPECT_EQ(r.exitCode, 0) << r.message;
        EXPECT_GT(r.journalLines, static_cast<std::size_t>(seconds * 60));
        return peak;
    };
    const long long short_ = peakOf(5);
    const long long long_ = peakOf(100);  // 6000 lines, about 1.7 MB of journal text
    EXPECT_LT(long_ - short_, 64 << 10) << "peak heap over 5 s: " << short_ << " bytes, over 100 s: " << long_;
}

}  // namespace
}  // namespace app_test
