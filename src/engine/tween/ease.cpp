/*
 * Turns a tween's normalized time into progress with one closed formula per curve. ease() first
 * settles everything outside 0..1, so the formulas see values strictly between the ends. The three
 * bounce curves share outBounce, mirrored or halved to suit, and nothing here keeps state.
 */
#include "engine/tween/ease.hpp"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackC1 = kBackOvershoot;
constexpr float kBackC2 = kBackOvershoot * 1.525f;  // in-out variant
constexpr float kBackC3 = kBackOvershoot + 1.0f;

// Four parabolas with the same steepness, each shifted to its own centre and raised so that
// neighbours meet at 1. At t = 1/2.75 the first gives 7.5625 * 0.1322 = 1, and the second gives
// 0.25 + 0.75 = 1. Changing one offset alone makes the curve jump.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float ease(Ease curve, float t) {
    // Pinned ends: a panel must stop exactly where it was sent.
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t >= 1.0f) return 1.0f;
    switch (curve) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u / 2.0f;
        }
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u / 2.0f;
        }
        // Dips below 0 before rising: t = 0.5 gives 0.338 - 0.425 = -0.088.
        case Ease::InBack: return kBackC3 * t * t * t - kBackC1 * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + kBackC3 * u * u * u + kBackC1 * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return u * u * ((kBackC2 + 1.0f) * u - kBackC2) / 2.0f;
            }
            // u runs from -1 to 0 here. Both halves give 0.5 at t = 0.5, so the curve has no step.
            const float u = 2.0f * t - 2.0f;
            return (u * u * ((kBackC2 + 1.0f) * u + kBackC2) + 2.0f) / 2.0f;
        }
        case Ease::InBounce: return 1.0f - outBounce(1.0f - t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached when curve holds none of the listed values; progress is then linear.
    return t;
}

}  // namespace engine
