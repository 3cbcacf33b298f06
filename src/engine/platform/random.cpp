#include "engine/platform/random.hpp"

#include <algorithm>

namespace engine {

namespace {

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::reseed(uint64_t seed) {
    // splitmix64 never yields four zero words in a row, so the xoshiro state
    // is never the all-zero state it could not leave.
    uint64_t sm = seed;
    for (auto& word : s_) word = splitmix64(sm);
}

uint64_t Random::nextU64() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span fits 32 bits unsigned even for INT_MIN..INT_MAX.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: the high word of x * span is uniform in
    // [0, span) once the few x whose low word falls under `threshold` are
    // drawn again.
    const uint32_t threshold = static_cast<uint32_t>(-span) % span;
    uint64_t m;
    do {
        const uint32_t x = static_cast<uint32_t>(nextU64() >> 32);
        m = static_cast<uint64_t>(x) * span;
    } while (static_cast<uint32_t>(m) < threshold);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(m >> 32));
}

float Random::range(float minInclusive, float maxInclusive) {
    // 24 bits over 2^24 - 1 steps, so 0 and 1 are both reachable.
    const float t = static_cast<float>(nextU64() >> 40) / 16777215.0f;
    // Weighted sum rather than min + (max - min) * t: the difference
    // overflows for spans such as -FLT_MAX..FLT_MAX.
    const float v = (1.0f - t) * minInclusive + t * maxInclusive;
    const float lo = std::min(minInclusive, maxInclusive);
    const float hi = std::max(minInclusive, maxInclusive);
    if (!(lo <= hi)) return minInclusive;  // a NaN end: nothing sensible to draw
    // Rounding must never step outside the ends the caller gave.
    return std::clamp(v, lo, hi);
}

double Random::value() { return static_cast<double>(nextU64() >> 11) * 0x1.0p-53; }

}  // namespace engine
