#pragma once
// Easing curves: map a tween's normalized time (0..1) to its progress. Every
// curve is exactly 0 at t <= 0 and exactly 1 at t >= 1, so a tween lands on its
// end value whatever the curve; Back and Elastic overshoot in between.

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The usual Back overshoot (about 10 % past the end for OutBack).
inline constexpr float kBackOvershoot = 1.70158f;

float ease(Ease curve, float t);

}  // namespace engine
