#pragma once
// An opponent that sweeps a laser beam after the player. Once enabled (a
// scene event calls EnableAttacking) it loops for the life of the object:
// a random pause of minDelay..maxDelay, then, when the target is within
// `range` and `viewAngle` of the attacker's facing, a 1 s wind-up with the
// aim fixed on where the target stood, a 0.25 s reach of the beam to that
// point, and `attackDuration` seconds of the beam's end chasing the target
// at `laserFollowSpeed`. While the beam lasts the player's normal-movement
// speed limit is 0; it goes back to the value saved at enabling afterwards.
// The beam deals no damage itself: what touching `laserEndPoint` does is
// authored on that object. Left unset, `attacker` is this object, `target`
// the player (the first active object tagged "Player", looked up when
// attacking is enabled) and `normalMovement` the one under the target, so a
// template can be placed in any level.
//
// Scene fields: "laserStartPoint", "lineRenderer", "laserEndPoint",
// "attacker", "target", "animator" (bool "Attacking"), "minDelay",
// "maxDelay", "range", "viewAngle" (45), "attackDuration" (3),
// "laserFollowSpeed", "normalMovement", "laserAudioSource",
// "laserFollowStartPoint", "ogSpeed", "active". Method: "EnableAttacking".

#include <glm/glm.hpp>

#include "engine/animation/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/character/normal_movement.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "engine/render_model/line_renderer.hpp"

namespace parkour {

class LaserAttackBehaviour : public engine::Component {
public:
    static constexpr double kWindUpSeconds = 1.0;
    static constexpr double kReachSeconds = 0.25;

    engine::Handle<engine::GameObject> laserStartPoint;
    engine::Handle<engine::LineRenderer> lineRenderer;
    engine::Handle<engine::GameObject> laserEndPoint;
    engine::Handle<engine::GameObject> attacker;
    engine::Handle<engine::GameObject> target;
    engine::Handle<engine::Animator> animator;
    float minDelay = 0;
    float maxDelay = 0;
    float range = 0;
    float viewAngle = 45;
    float attackDuration = 3;
    float laserFollowSpeed = 0;
    engine::Handle<engine::NormalMovement> normalMovement;
    engine::Handle<engine::AudioSource> laserAudioSource;
    glm::vec3 laserFollowStartPoint{0.0f};
    float ogSpeed = 0;
    bool active = false;

    void EnableAttacking();
    bool IsInRange() const;
    bool IsTargetInView() const;
    // Whether the beam is out now (reaching or following).
    bool isBeaming() const { return beaming_; }

    void onDisable() override;

private:
    engine::Routine AttackLoop();
    engine::Routine Beam();
    void DrawLine();
    void setSpeed(float v);
    void endAttack();

    bool beaming_ = false;
    bool attacking_ = false;
};

}  // namespace parkour
