#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/tween/ease.hpp"

namespace engine::test {
namespace {

const std::vector<Ease> kAllEases = {
    Ease::Linear,    Ease::InSine,   Ease::OutSine,   Ease::InOutSine,   Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,  Ease::OutCubic,  Ease::InOutCubic,  Ease::InBack,    Ease::OutBack,
    Ease::InOutBack, Ease::InBounce, Ease::OutBounce, Ease::InOutBounce,
};

class EaseEnds : public ::testing::TestWithParam<Ease> {};

// A tween lands on its end value only if every curve ends exactly on 1;
// out-of-range times (a tween stepped past its end) must not extrapolate.
TEST_P(EaseEnds, StartAtZeroEndAtOneAndClampOutsideTheRange) {
    const Ease e = GetParam();
    EXPECT_EQ(ease(e, 0.0f), 0.0f);
    EXPECT_EQ(ease(e, 1.0f), 1.0f);
    EXPECT_EQ(ease(e, -0.5f), 0.0f);
    EXPECT_EQ(ease(e, 1.5f), 1.0f);
    // Continuous into the ends: no jump in the last or first step of a tween.
    EXPECT_NEAR(ease(e, 1e-4f), 0.0f, 2e-3f);
    EXPECT_NEAR(ease(e, 1.0f - 1e-4f), 1.0f, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(AllCurves, EaseEnds, ::testing::ValuesIn(kAllEases));

struct Sample {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, KnownMidpoints) {
    const Sample samples[] = {
        {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.5f, 0.5f},   {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},  {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f}, {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const auto& s : samples)
        EXPECT_NEAR(ease(s.ease, s.t), s.expected, 1e-5f) << "ease " << static_cast<int>(s.ease) << " at " << s.t;
}

float peak(Ease e) {
    float best = -10.0f;
    for (int i = 0; i <= 1000; ++i) best = std::max(best, ease(e, static_cast<float>(i) / 1000.0f));
    return best;
}

float trough(Ease e) {
    float best = 10.0f;
    for (int i = 0; i <= 1000; ++i) best = std::min(best, ease(e, static_cast<float>(i) / 1000.0f));
    return best;
}

// The star pop relies on OutBack overshooting by the usual ~10 % (s = 1.70158)
// before settling; InBack pulls back by the same amount before leaving.
TEST(Ease, BackCurvesOvershootByTheStandardAmount) {
    EXPECT_NEAR(peak(Ease::OutBack), 1.0998f, 1e-3f);
    EXPECT_NEAR(trough(Ease::InBack), -0.0998f, 1e-3f);
    // The overshoot comes late (peak near t = 0.58), not at the start.
    EXPECT_GT(ease(Ease::OutBack, 0.6f), 1.09f);
    EXPECT_LT(ease(Ease::InBack, 0.4f), -0.09f);
}

TEST(Ease, NonOvershootingCurvesStayInRangeAndNeverGoBack) {
    for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad,
                   Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic}) {
        float prev = 0.0f;
        for (int i = 1; i <= 200; ++i) {
            const float v = ease(e, static_cast<float>(i) / 200.0f);
            EXPECT_GE(v, prev) << "ease " << static_cast<int>(e) << " step " << i;
            EXPECT_LE(v, 1.0f);
            prev = v;
        }
    }
}

}  // namespace
}  // namespace engine::test
