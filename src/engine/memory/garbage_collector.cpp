/*
 * Hands out the installed collector, or a built-in one that measures and trims the glibc heap.
 */
#include "engine/memory/garbage_collector.hpp"

#include <malloc.h>

#include <atomic>

namespace engine {

namespace {
std::atomic<GarbageCollector*> installed{nullptr};
}

GarbageCollector& GarbageCollector::current() {
    static ProcessHeapCollector process;
    GarbageCollector* gc = installed.load(std::memory_order_acquire);
    return gc ? *gc : process;
}

// Only the pointer is kept, so the collector must outlive its installation.
void GarbageCollector::setCurrent(GarbageCollector* gc) { installed.store(gc, std::memory_order_release); }

std::int64_t ProcessHeapCollector::usedHeapSize() {
    const struct mallinfo2 info = mallinfo2();
    // Blocks that malloc maps directly are counted apart from the arenas, hence the sum.
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

bool ProcessHeapCollector::collectIncremental(std::uint64_t nanoseconds) {
    // Trimming walks every arena; a budget under a microsecond buys none of it.
    if (nanoseconds < 1000) return false;
    malloc_trim(0);
    // The trim has run to its end, so no work remains.
    return false;
}

void ProcessHeapCollector::collect(int) { malloc_trim(0); }

}  // namespace engine
