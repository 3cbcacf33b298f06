#pragma once
// Takes collection away from the engine and collects by its own thresholds:
// small incremental steps while the heap grows, one immediate collection
// only when it is large. Started, the collector stays disabled for the rest
// of the run (AdConstants.EnableGC hands it back). No scene fields.
//
// Every frame, with mem the used heap:
//   mem < lastFrameMemory          -> nextCollectAt = mem + kCollectAfterAllocating
//   mem > kHighWater               -> immediate collection of generation 0
//   else mem >= nextCollectAt      -> one incremental step, budget slice / 1,000,000 ns
//   lastFrameMemory = mem
// nextCollectAt starts at 0, so steps are asked for every frame until the
// heap first shrinks.
//
// Journal: "gc" {"op": "disable"} at start, {"op": "collect", "generation": 0}
// for each immediate collection (incremental steps are counted, not journaled:
// there may be one a frame).

#include <cstdint>

#include "engine/core/component.hpp"

namespace parkour {

class GarbageMemoryManager : public engine::Component {
public:
    static constexpr std::int64_t kCollectAfterAllocating = 8388608;  // 8 MiB
    static constexpr std::int64_t kHighWater = 134217728;            // 128 MiB

    std::int64_t lastFrameMemory = 0;
    std::int64_t nextCollectAt = 0;
    long long incrementalSteps = 0;   // asked for so far
    long long fullCollections = 0;

    void start() override;
    void update() override;
};

}  // namespace parkour
