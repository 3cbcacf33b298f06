#pragma once
// The game's random numbers. A headless run with the same seed must produce
// the same journal on every machine, so this uses its own generator
// (xoshiro256**, state filled by splitmix64) and its own mapping to ranges:
// std distributions are not specified bit for bit and differ between
// standard libraries.

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed) { reseed(seed); }

    // Starts the sequence again as a Random made with `seed` would.
    void reseed(uint64_t seed);

    // The next 64 raw bits.
    uint64_t nextU64();

    // Uniform in [minInclusive, maxExclusive), without modulo bias, for any
    // span up to range(INT_MIN, INT_MAX). Returns minInclusive when the range
    // is empty (maxExclusive <= minInclusive).
    int range(int minInclusive, int maxExclusive);

    // Uniform in [minInclusive, maxInclusive]; both ends can come up. With
    // the ends swapped the result still lies between them.
    float range(float minInclusive, float maxInclusive);

    // Uniform in [0, 1), 53 bits of precision.
    double value();

private:
    uint64_t s_[4]{};
};

}  // namespace engine
