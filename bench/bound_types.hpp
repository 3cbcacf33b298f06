#pragma once
// A class whose virtual call the benchmark's loop cannot see through: the
// derived class lives in another file, as a component type does for the
// world's frame loop, so the compiler neither inlines nor guesses the target.
// Its objects are the size of the benchmark's component and are allocated
// where components are (the packed pool), one after another: the bound is
// the same calls on the same memory layout, without the frame's bookkeeping.

#include <cstddef>
#include <memory>

#include "engine/core/packed_pool.hpp"

namespace bench {

// The size of the benchmark's component (checked on both sides).
inline constexpr std::size_t kTickerSize = 48;

struct Ticker {
    virtual ~Ticker() = default;
    virtual void tick() = 0;
    static void* operator new(std::size_t size) { return engine::detail::allocatePacked(size); }
    static void operator delete(void* p, std::size_t size) noexcept { engine::detail::freePacked(p, size); }
};

std::unique_ptr<Ticker> makeTicker();

}  // namespace bench
