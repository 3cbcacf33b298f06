#pragma once
// Whatever supplies a character's animator: the game's skin switcher, whose
// current skin carries it. The engine sees the switcher only through this, so
// it never includes game code.

#include <functional>

#include "engine/core/handle.hpp"

namespace engine {

class Animator;

class AnimatorSource {
public:
    virtual ~AnimatorSource() = default;
    // The animator to drive now (absent when the current skin has none).
    virtual Handle<Animator> currentAnimator() const = 0;
    // `listener` runs after every change of the current animator (a skin change).
    virtual void onAnimatorChanged(std::function<void()> listener) = 0;
};

}  // namespace engine
