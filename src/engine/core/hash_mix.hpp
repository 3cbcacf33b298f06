#pragma once

#include <cstdint>

namespace engine {

// A well-mixed 32-bit hash (lowbias32): numbers that look random but are the
// same for the same input on every machine, for particles, stars and the like
// that must draw alike in every run.
constexpr std::uint32_t hashMix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// The top 24 bits of a hash as a number in [0, 1).
constexpr float hashUnit(std::uint32_t h) { return static_cast<float>(h >> 8) / static_cast<float>(1U << 24); }

}  // namespace engine
