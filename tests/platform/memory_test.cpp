// GarbageMemoryManager's two thresholds over a scripted heap, and the
// process heap facade.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "ads/policy/ad_constants.hpp"
#include "engine/world/world.hpp"
#include "engine/memory/garbage_collector.hpp"
#include "platform/garbage_memory_manager.hpp"
#include "support/frame.hpp"

namespace platform_test {
namespace {

using parkour::GarbageMemoryManager;

constexpr std::int64_t MiB = 1024 * 1024;

// A heap whose size the test sets frame by frame; it records what was asked.
class ScriptedHeap : public engine::GarbageCollector {
public:
    engine::GcMode mode() const override { return mode_; }
    void setMode(engine::GcMode m) override { mode_ = m; }
    std::int64_t usedHeapSize() override { return size; }
    std::uint64_t incrementalTimeSliceNanoseconds() const override { return 3'000'000; }
    // Each request appends one letter, so the test can tell what a frame did from how the string
    // grew.
    bool collectIncremental(std::uint64_t ns) override {
        actions += 'i';
        budget = ns;
        return false;
    }
    void collect(int generation) override {
        actions += 'c';
        lastGeneration = generation;
    }
    std::int64_t size = 0;
    std::string actions;
    std::uint64_t budget = 0;
    // Starts at -1 so that a collection of generation 0 can be told from no collection at all.
    int lastGeneration = -1;

private:
    engine::GcMode mode_ = engine::GcMode::Enabled;
};

// Declared after the heap and before the world in the test, so the world is torn down while the
// heap is still current, and the pointer is cleared before the heap itself is destroyed.
struct HeapScope {
    explicit HeapScope(engine::GarbageCollector* gc) { engine::GarbageCollector::setCurrent(gc); }
    ~HeapScope() { engine::GarbageCollector::setCurrent(nullptr); }
};

// A world over a scripted heap that keeps its "gc" journal lines.
struct HeapWorld {
    ScriptedHeap heap;
    HeapScope scope{&heap};
    engine::World w;
    std::vector<engine::ojson> gc;
    HeapWorld() {
        w.makeCurrent();
        w.journal().setSink([this](const engine::ojson& l) {
            if (l["kind"] == "gc") gc.push_back(l);
        });
    }
};

TEST(GarbageMemoryManager, StepsWhileGrowingAndCollectsAboveTheHighWater) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> frames;  // heap size at each frame
        const char* actions;               // per frame: i incremental, c immediate, . nothing
    };
    const Case cases[] = {
        // Until the heap first shrinks, a step is asked for every frame.
        {"growing", {10 * MiB, 11 * MiB, 30 * MiB}, "iii"},
        {"above 128 MiB", {130 * MiB, 130 * MiB, 128 * MiB}, "cc."},
        {"exactly 128 MiB", {GarbageMemoryManager::kHighWater, GarbageMemoryManager::kHighWater + 1}, "ic"},
        {"after a shrink, 8 MiB more", {40 * MiB, 20 * MiB, 21 * MiB, 28 * MiB - 1, 28 * MiB, 29 * MiB}, "i...ii"},
        {"shrinking keeps moving the mark", {40 * MiB, 30 * MiB, 20 * MiB, 27 * MiB, 28 * MiB}, "i...i"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeapWorld hw;
        auto& [heap, scope, w, gc] = hw;
        w.createObject("Memory")->addComponent<GarbageMemoryManager>();
        std::string seen;
        for (std::int64_t size : c.frames) {
            heap.size = size;
            const std::size_t before = heap.actions.size();
            w.frame(test_support::kFrame);
            seen += heap.actions.size() == before ? '.' : heap.actions.back();
        }
        EXPECT_EQ(seen, c.actions);
        EXPECT_EQ(heap.mode(), engine::GcMode::Disabled);
        ASSERT_FALSE(gc.empty());
        EXPECT_EQ(gc[0]["op"], "disable");
        EXPECT_EQ(static_cast<std::size_t>(std::count(seen.begin(), seen.end(), 'c')), gc.size() - 1);
        if (seen.find('i') != std::string::npos) {
            EXPECT_EQ(heap.budget, 3u);  // 3 ms / 1,000,000 in ns
        }
        if (seen.find('c') != std::string::npos) {
            EXPECT_EQ(heap.lastGeneration, 0);
        }
    }
}

// Handing collection back: the collector's mode goes back to enabled and one
// full collection runs at once, as the journal says.
TEST(GarbageMemoryManager, EnableGcHandsCollectionBackWithAFullCollection) {
    HeapWorld hw;
    auto& [heap, scope, w, gc] = hw;
    heap.setMode(engine::GcMode::Disabled);
    parkour::AdConstants::EnableGC();
    EXPECT_EQ(heap.mode(), engine::GcMode::Enabled);
    EXPECT_EQ(heap.actions, "c");
    EXPECT_EQ(heap.lastGeneration, engine::GarbageCollector::kAllGenerations);
    ASSERT_EQ(gc.size(), 2u);
    EXPECT_EQ(gc[0]["op"], "enable");
    EXPECT_EQ(gc[1]["op"], "collect");
    EXPECT_EQ(gc[1]["generation"], "all");
}

TEST(ProcessHeapCollector, MeasuresAndTrimsTheRealHeap) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators keep their own books";
#endif
    engine::ProcessHeapCollector heap;
    const std::int64_t before = heap.usedHeapSize();
    auto block = std::make_unique<char[]>(32 * MiB);
    block[0] = 1;
    // At least, not exactly: an allocator may count its own overhead on top of the 32 MiB.
    EXPECT_GE(heap.usedHeapSize(), before + 32 * MiB);
    block.reset();
    heap.collect(0);
    // The block is freed before collecting, and only an upper bound is checked, since the heap
    // need not return to precisely its earlier size.
    EXPECT_LT(heap.usedHeapSize(), before + 32 * MiB);
    heap.setMode(engine::GcMode::Disabled);
    EXPECT_EQ(heap.mode(), engine::GcMode::Disabled);
}

}  // namespace
}  // namespace platform_test
