#pragma once
// A melee opponent's attack volume: while an object tagged `targetTag` stays
// inside the trigger on this object, one of the attack animations (a random
// pick from `attackTriggerParameter`) is started on `animator`, then the
// attack cools down for 1.5 s of real time (a tween delayed call). The hits
// themselves are the animation-switched hit boxes (DamageBox) of the look.
//
// Scene fields: "targetTag", "animator", "attackTriggerParameter" (trigger
// names), "canAttack" (true; false while cooling down).

#include <string>
#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace parkour {

class AiAttackBehaviour : public engine::Component {
public:
    static constexpr double kCooldownSeconds = 1.5;

    std::string targetTag;
    engine::Handle<engine::Animator> animator;
    std::vector<std::string> attackTriggerParameter;
    bool canAttack = true;

    void onTriggerStay(const engine::Collider& other) override;

private:
    // A volume with nothing to play says so once, not every physics step.
    bool warnedNoTriggers_ = false;
    bool warnedNoAnimator_ = false;
};

}  // namespace parkour
