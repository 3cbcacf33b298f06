#pragma once
// Virtual time for tween tests: steps a bare TweenManager the way the world's
// tween pass does, with chosen real and game deltas.

#include "engine/tween/tween_manager.hpp"

namespace engine::test {

struct TweenClock {
    TweenManager tweens;
    double timeScale = 1.0;
    int frames = 0;

    void step(double realDelta) {
        ++frames;
        tweens.update(realDelta, realDelta * timeScale);
    }
    void run(int n, double realDelta) {
        for (int i = 0; i < n; ++i) step(realDelta);
    }
};

}  // namespace engine::test
