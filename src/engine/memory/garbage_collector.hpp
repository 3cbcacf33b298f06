#pragma once
// The garbage collector as game code sees it: a mode (the engine collects on
// its own, or only when asked), the used size of the heap, incremental steps
// with a time budget and immediate collections.
//
// C++ has no managed heap, so the process heap stands in for it
// (ProcessHeapCollector): the used size is glibc's count of bytes in use
// (mallinfo2), a collection hands free memory back to the system
// (malloc_trim). Tests and QA runs that need exact heap sizes install a
// scripted collector.

#include <cstdint>

namespace engine {

enum class GcMode { Enabled, Disabled };

class GarbageCollector {
public:
    virtual ~GarbageCollector() = default;

    virtual GcMode mode() const = 0;
    virtual void setMode(GcMode mode) = 0;
    virtual std::int64_t usedHeapSize() = 0;  // bytes
    // The configured length of one incremental step, in nanoseconds.
    virtual std::uint64_t incrementalTimeSliceNanoseconds() const = 0;
    // One incremental step with this budget; true when more work remains.
    virtual bool collectIncremental(std::uint64_t nanoseconds) = 0;
    // An immediate collection of generation `generation` (and younger).
    virtual void collect(int generation) = 0;
    static constexpr int kAllGenerations = 2;  // a full collection: the oldest generation and all younger

    // The collector game code reaches; the process heap unless something
    // else was installed. Never null.
    static GarbageCollector& current();
    static void setCurrent(GarbageCollector* gc);  // nullptr: back to the process heap
};

class ProcessHeapCollector : public GarbageCollector {
public:
    GcMode mode() const override { return mode_; }
    void setMode(GcMode mode) override { mode_ = mode; }
    std::int64_t usedHeapSize() override;
    std::uint64_t incrementalTimeSliceNanoseconds() const override { return 3'000'000; }  // 3 ms
    bool collectIncremental(std::uint64_t nanoseconds) override;
    void collect(int generation) override;

private:
    GcMode mode_ = GcMode::Enabled;
};

}  // namespace engine
