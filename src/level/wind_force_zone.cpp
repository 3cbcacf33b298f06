/*
 * The trigger callbacks and the physics step share one body handle: entering sets it, leaving
 * clears it, and each step pushes whatever it holds.
 */
#include "level/wind_force_zone.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"
#include "engine/world/world.hpp"

namespace parkour {

void WindForceZone::onTriggerEnter(const engine::Collider& other) {
    if (!other.gameObject().compareTag(playerTag)) return;
    // The body is looked up through the parents too, so a tagged child collider works; if none is
    // found, the step stays idle.
    rb = other.gameObject().getComponentInParent<engine::Rigidbody>();
}

void WindForceZone::onTriggerExit(const engine::Collider& other) {
    if (other.gameObject().compareTag(playerTag)) rb.reset();
}

void WindForceZone::fixedUpdate() {
    if (!rb) return;
    if (!direction) {
        if (!warned_)
            world().logger().warning("WindForceZone on \"" + gameObject().path() +
                                     "\": no direction object; the zone blows nothing");
        warned_ = true;
        return;
    }
    // With strength 10 and a 0.02 s step, each step adds 0.2 along forward, about 10 over a second
    // at any step length.
    const auto step = static_cast<float>(world().time().fixedDeltaTime());
    rb->addForce(direction->transform().forward() * strength * step, forceMode);
}

}  // namespace parkour
