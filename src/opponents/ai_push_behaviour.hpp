#pragma once
// A pusher: when a collision with an object tagged `targetTag` begins, the
// push animation (`pushTriggerParameter` on the optional `animator`) starts,
// and 0.5 s of real time later (a tween delayed call, as the animation's
// swing lands) the other's rigid body takes an impulse along the pusher's
// forward axis × `impactForce`, then one of world up × `upWardFactor`. The
// push lands even if the two have parted meanwhile; the pusher's facing is
// read when it lands.
//
// Scene fields: "targetTag", "impactForce" (10), "upWardFactor" (0.5),
// "animator", "pushTriggerParameter" ("Attack").

#include <string>

#include "engine/animation/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace parkour {

class AiPushBehaviour : public engine::Component {
public:
    static constexpr double kPushDelaySeconds = 0.5;

    std::string targetTag;
    float impactForce = 10;
    float upWardFactor = 0.5f;
    engine::Handle<engine::Animator> animator;
    std::string pushTriggerParameter = "Attack";

    void onCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace parkour
