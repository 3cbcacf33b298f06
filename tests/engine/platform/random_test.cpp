/*
 * Checks a seeded random generator for its exact output, its range limits and the evenness of its
 * spread. Each generator here has a fixed seed, so even the statistical checks see the same draws
 * on every run. Integer ranges leave out the upper end, float ranges may reach both ends, and
 * value() stays below 1.
 */
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/random.hpp"

using engine::Random;

namespace {

// Journals recorded on one machine are replayed on others: these values pin
// the generator and the range mapping, so any change to either shows here.
TEST(RandomSequence, MatchesRecordedValuesForFixedSeeds) {
    Random zero(0);
    const uint64_t expectZero[] = {0x99ec5f36cb75f2b4ull, 0xbf6e1f784956452aull, 0x1a5f849d4933e6e0ull,
                                   0x6aa594f1262d2d2cull};
    for (uint64_t e : expectZero) EXPECT_EQ(zero.nextU64(), e);

    Random dice(42);
    const int expectDice[] = {0, 2, 4, 5, 5, 4, 4, 5, 4, 3};
    for (int e : expectDice) EXPECT_EQ(dice.range(0, 6), e);

    // Starts again from the dice seed with a new generator, since earlier draws would have moved
    // the sequence on.
    Random wide(42);
    const int expectWide[] = {-1787294931, -519775867, 773280561};
    for (int e : expectWide) EXPECT_EQ(wide.range(INT_MIN, INT_MAX), e);

    Random unit(7);
    // Hexadecimal literals give the doubles exactly, so they can be compared without a tolerance.
    const double expectUnit[] = {0x1.66b1f5ee9df2ep-1, 0x1.1d70f6593d20ap-2, 0x1.ade3a6932a58fp-1};
    for (double e : expectUnit) EXPECT_EQ(unit.value(), e);
}

TEST(RandomSequence, ReseedRestartsAndSeedsDiffer) {
    Random a(1234);
    std::vector<uint64_t> first;
    for (int i = 0; i < 8; ++i) first.push_back(a.nextU64());
    a.reseed(1234);
    for (uint64_t v : first) EXPECT_EQ(a.nextU64(), v);

    Random b(1235);
    int same = 0;
    for (uint64_t v : first) same += b.nextU64() == v;
    EXPECT_EQ(same, 0);
}

TEST(RandomIntRange, StaysInsideEverySpan) {
    // Some spans do not fit an int: INT_MIN to INT_MAX is 2^32 - 1 wide. Others, such as INT_MAX -
    // 1 to INT_MAX, leave a single possible result.
    const std::pair<int, int> spans[] = {
        {0, 1}, {-5, 5}, {7, 10}, {0, 1000000000}, {INT_MIN, INT_MAX}, {INT_MIN, INT_MIN + 1},
        {INT_MAX - 1, INT_MAX}, {INT_MIN, 0}, {-1, INT_MAX},
    };
    Random r(99);
    for (auto [lo, hi] : spans) {
        int seenLow = INT_MAX, seenHigh = INT_MIN;
        for (int i = 0; i < 4000; ++i) {
            const int v = r.range(lo, hi);
            ASSERT_GE(v, lo) << "range(" << lo << ", " << hi << ")";
            ASSERT_LT(v, hi) << "range(" << lo << ", " << hi << ")";
            seenLow = std::min(seenLow, v);
            seenHigh = std::max(seenHigh, v);
        }
        // Wide spans must be covered end to end, not folded into a corner.
        const double span = static_cast<double>(hi) - lo;
        // With 4000 even draws, the chance that none lands in the lowest hundredth is 0.99^4000,
        // far below one in a billion, so a miss means a faulty mapping.
        if (span > 1000) {
            EXPECT_LT(seenLow - static_cast<double>(lo), span * 0.01) << "range(" << lo << ", " << hi << ")";
            EXPECT_LT(static_cast<double>(hi) - seenHigh, span * 0.01) << "range(" << lo << ", " << hi << ")";
        }
    }
}

TEST(RandomIntRange, EmptyRangeGivesMinimumWithoutDrawing) {
    const std::pair<int, int> empty[] = {{5, 5}, {5, 2}, {INT_MAX, INT_MIN}, {0, INT_MIN}};
    for (auto [lo, hi] : empty) {
        // Two generators with the same seed stay in step only if the empty range consumes nothing.
        Random r(3), untouched(3);
        EXPECT_EQ(r.range(lo, hi), lo);
        EXPECT_EQ(r.nextU64(), untouched.nextU64()) << "an empty range used up a draw";
    }
}

TEST(RandomIntRange, SmallRangeIsRoughlyUniform) {
    Random r(2024);
    constexpr int kDraws = 60000;
    int counts[6] = {};
    for (int i = 0; i < kDraws; ++i) ++counts[r.range(0, 6)];
    // Each face is expected 10000 times, give or take 500, which is more than five standard
    // deviations.
    for (int c : counts) EXPECT_NEAR(c, kDraws / 6, kDraws / 6 * 0.05);
}

// With a plain modulo, a span of 3 * 2^30 maps 32 random bits so that the
// lowest third of the span comes up half the time instead of a third.
TEST(RandomIntRange, WideSpanHasNoModuloBias) {
    Random r(5);
    constexpr int kDraws = 30000;
    const int lo = INT_MIN;
    const int hi = 1 << 30;  // INT_MIN + 3 * 2^30
    int lowThird = 0;
    // The lowest third ends at INT_MIN + 2^30. The biased share of 0.5 would lie far outside the
    // tolerance around 1/3.
    for (int i = 0; i < kDraws; ++i) lowThird += r.range(lo, hi) < INT_MIN + (1 << 30);
    EXPECT_NEAR(static_cast<double>(lowThird) / kDraws, 1.0 / 3.0, 0.02);
}

TEST(RandomFloatRange, StaysBetweenTheEnds) {
    struct Case {
        float a, b;
    };
    const float big = std::numeric_limits<float>::max();
    // The ends may come in reverse order, as in 10 to -10. From -big to big the width overflows a
    // float to infinity, hence the isfinite check.
    const Case cases[] = {{0.0f, 1.0f}, {-3.5f, 2.25f}, {10.0f, -10.0f}, {-big, big}, {1e-30f, 2e-30f}};
    Random r(11);
    for (auto [a, b] : cases) {
        const float lo = std::min(a, b), hi = std::max(a, b);
        for (int i = 0; i < 2000; ++i) {
            const float v = r.range(a, b);
            ASSERT_TRUE(std::isfinite(v)) << a << ".." << b;
            ASSERT_GE(v, lo) << a << ".." << b;
            ASSERT_LE(v, hi) << a << ".." << b;
        }
    }
    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
}

TEST(RandomFloatRange, MeanSitsInTheMiddle) {
    Random r(12);
    double sum = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) sum += r.range(-1.0f, 3.0f);
    // The middle of -1 and 3 is 1, and 0.05 is about six standard errors for this many draws.
    EXPECT_NEAR(sum / kDraws, 1.0, 0.05);
}

TEST(RandomValue, IsInUnitIntervalAndSpreadOut) {
    Random r(13);
    constexpr int kDraws = 20000;
    int buckets[10] = {};
    for (int i = 0; i < kDraws; ++i) {
        const double v = r.value();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        // Relies on the check that v is below 1, since 1.0 would index past the last bucket; 0.37,
        // for example, goes to bucket 3.
        ++buckets[static_cast<int>(v * 10)];
    }
    for (int c : buckets) EXPECT_NEAR(c, kDraws / 10, kDraws / 10 * 0.1);
}

}  // namespace
