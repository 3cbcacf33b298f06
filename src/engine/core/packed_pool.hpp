#pragma once
// Where components live: blocks of equal-sized slots, one set of blocks per
// size (in 16-byte steps up to kMaxPacked bytes), handed out in order. The
// frame's passes walk every component several times a frame; packed this way
// the components of one type sit next to each other in creation order, where
// from the general heap each would sit beside its own object, its name and
// its handle anchor, and a pass over 100,000 of them would miss the cache on
// nearly every one. Larger types come from the general heap.
//
// Slots are reused (last freed first) and blocks are kept for later
// components; nothing is returned to the system before the process ends.
// One lock guards the pool, so components may be made and freed on any thread.

#include <cstddef>

namespace engine::detail {

inline constexpr std::size_t kMaxPacked = 512;

void* allocatePacked(std::size_t size);
void freePacked(void* p, std::size_t size) noexcept;

}  // namespace engine::detail
