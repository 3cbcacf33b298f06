/*
 * Switches automatic collection off at start, then compares the used heap with two thresholds
 * every frame.
 */
#include "platform/garbage_memory_manager.hpp"

#include <nlohmann/json.hpp>

#include "engine/world/world.hpp"
#include "engine/memory/garbage_collector.hpp"

namespace parkour {

void GarbageMemoryManager::start() {
    engine::GarbageCollector::current().setMode(engine::GcMode::Disabled);
    world().journal().record("gc", {{"op", "disable"}});
}

void GarbageMemoryManager::update() {
    engine::GarbageCollector& gc = engine::GarbageCollector::current();
    const std::int64_t mem = gc.usedHeapSize();
    // A shrinking heap sets a new baseline: a fall to 50,000,000 bytes puts the next step at
    // 58,388,608.
    if (mem < lastFrameMemory) nextCollectAt = mem + kCollectAfterAllocating;
    if (mem > kHighWater) {
        gc.collect(0);
        ++fullCollections;
        world().journal().record("gc", {{"op", "collect"}, {"generation", 0}});
    } else if (mem >= nextCollectAt) {
        // Nanoseconds to whole milliseconds: 3,000,000 gives 3.
        gc.collectIncremental(gc.incrementalTimeSliceNanoseconds() / 1'000'000);
        ++incrementalSteps;
    }
    lastFrameMemory = mem;
}

}  // namespace parkour
