// The journal streams to its file: a long run holds no more memory than a
// short one. Live heap bytes are counted by replacing the
// global operator new, so this lives in a test program of its own.

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "run_fixture.hpp"

namespace {

std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void* counted(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    const long long now = g_live += static_cast<long long>(malloc_usable_size(p));
    long long peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void uncounted(void* p) {
    if (!p) return;
    g_live -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { uncounted(p); }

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
        const long long before = g_live.load();
        g_peak = before;
        auto r = parkour::app::runScenario(o, out, err);
        const long long peak = g_peak.load() - before;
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
