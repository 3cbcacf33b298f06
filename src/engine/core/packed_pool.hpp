#pragma once
// Where components, tweeners and routine frames live: the standard library's
// pool resource, which keeps blocks of one size together in chunks. The
// frame's passes walk every component several times a frame; packed this way
// the components of one type sit next to each other in creation order, where
// from the general heap each would sit beside its own object, its name and
// its handle anchor, and a pass over 100,000 of them would miss the cache on
// nearly every one. Larger types come from the general heap.
//
// Freed blocks are reused and chunks are kept for later components. The pool
// locks, so components may be made and freed on any thread.

#include <cstddef>

namespace engine::detail {

inline constexpr std::size_t kMaxPacked = 512;

void* allocatePacked(std::size_t size);
void freePacked(void* p, std::size_t size) noexcept;

}  // namespace engine::detail
