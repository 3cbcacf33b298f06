/*
 * Runs a laser attacker that holds the player still while its beam is out. EnableAttacking fills
 * in unset references, records the player's speed limit and starts AttackLoop, which waits, checks
 * range and view, winds up and then awaits Beam. Beam stretches the line to the target's earlier
 * position, follows the target for a time and gives the speed back. `attacking_` spans the wind-up
 * and the beam, `beaming_` the beam alone; onDisable uses them to undo whatever an interrupted
 * attack left behind.
 */
#include "opponents/laser_attack_behaviour.hpp"

#include <algorithm>
#include <cmath>

#include "engine/platform/random.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/world/world.hpp"

namespace parkour {

namespace {
constexpr float kDegreesPerRadian = 57.29577951308232f;

// Steps at most `maxStep` and never overshoots: from 0 towards 10 with a step of 3 gives 3, from 8
// it gives 10. The zero-length test keeps the division below from running on equal points.
glm::vec3 moveTowards(glm::vec3 from, glm::vec3 to, float maxStep) {
    glm::vec3 d = to - from;
    float len = glm::length(d);
    if (len <= maxStep || len == 0.0f) return to;
    return from + d / len * maxStep;
}
}  // namespace

bool LaserAttackBehaviour::IsInRange() const {
    const engine::GameObject* a = attacker.get();
    const engine::GameObject* t = target.get();
    if (!a || !t) return false;
    // Straight-line distance, height included; a target exactly at `range` counts as inside.
    return glm::distance(a->transform().position(), t->transform().position()) <= range;
}

bool LaserAttackBehaviour::IsTargetInView() const {
    const engine::GameObject* a = attacker.get();
    const engine::GameObject* t = target.get();
    if (!a || !t) return false;
    glm::vec3 to = t->transform().position() - a->transform().position();
    float len = glm::length(to);
    // Standing on the attacker counts as straight ahead.
    if (len < 1e-5f) return true;
    // `viewAngle` is measured from the forward axis to either side, so 60 covers a cone 120
    // degrees wide. With forward (0,0,1) and the target at (1,0,1) from the attacker, the dot
    // product is about 0.707 and the angle about 45, which is in view.
    float c = glm::dot(glm::normalize(a->transform().forward()), to / len);
    // Rounding can push the dot product just past 1, where acos gives NaN; the comparison would
    // then fail for a target straight ahead.
    float angle = std::acos(std::clamp(c, -1.0f, 1.0f)) * kDegreesPerRadian;
    return angle <= viewAngle;
}

void LaserAttackBehaviour::EnableAttacking() {
    // A second call would otherwise start a second AttackLoop beside the first.
    if (active) return;
    active = true;
    // A template placed in a level cannot name the level's player: unset,
    // the attacker is this object, the target the player (the first active
    // object tagged "Player") and the movement state the one it carries.
    if (!attacker) attacker = gameObject().handle();
    if (!target) {
        auto players = world().objectsWithTag("Player");
        if (!players.empty()) target = players.front()->handle();
    }
    if (!normalMovement)
        if (engine::GameObject* t = target.get()) normalMovement = t->getComponentInChildren<engine::NormalMovement>();
    if (engine::NormalMovement* m = normalMovement.get()) {
        // Read before the loop starts, so it is not the 0 that this attacker's own beam sets.
        ogSpeed = m->planarSpeedLimit();
    } else {
        world().logger().warning("LaserAttackBehaviour on \"" + gameObject().path() +
                                 "\": no normalMovement; the beam cannot hold the player still");
    }
    if (!attacker || !target)
        world().logger().warning("LaserAttackBehaviour on \"" + gameObject().path() + "\": " +
                                 (attacker ? "no target" : "no attacker") + "; it never attacks");
    // Started even with an end missing: IsInRange is then false at each check, and the loop just
    // keeps waiting.
    startRoutine(AttackLoop());
}

void LaserAttackBehaviour::setSpeed(float v) {
    if (engine::NormalMovement* m = normalMovement.get()) m->setPlanarSpeedLimit(v);
}

void LaserAttackBehaviour::DrawLine() {
    engine::LineRenderer* line = lineRenderer.get();
    if (!line) return;
    // Points 0 and 1 are written below, so the line must have both. A missing end object leaves
    // its point as it was.
    if (line->positionCount() < 2) line->setPositionCount(2);
    if (engine::GameObject* s = laserStartPoint.get()) line->setPosition(0, s->transform().position());
    if (engine::GameObject* e = laserEndPoint.get()) line->setPosition(1, e->transform().position());
}

engine::Routine LaserAttackBehaviour::AttackLoop() {
    while (true) {
        co_await engine::WaitForSeconds(world().random().range(minDelay, maxDelay));
        // A failed check goes back to a fresh random delay, not to an immediate retry.
        if (!IsInRange() || !IsTargetInView()) continue;
        attacking_ = true;
        if (engine::Animator* a = animator.get()) a->setBool("Attacking", true);
        if (engine::AudioSource* s = laserAudioSource.get()) s->Play();
        if (engine::GameObject* s = laserStartPoint.get()) s->setActive(true);
        // Taken before the wind-up, so the beam first reaches for where the target stood then; a
        // target that moves on is caught up with in Beam's follow phase.
        if (engine::GameObject* t = target.get()) laserFollowStartPoint = t->transform().position();
        co_await engine::WaitForSeconds(kWindUpSeconds);
        co_await Beam();
        endAttack();
    }
}

void LaserAttackBehaviour::endAttack() {
    attacking_ = false;
    if (engine::Animator* a = animator.get()) a->setBool("Attacking", false);
    if (engine::AudioSource* s = laserAudioSource.get()) s->Stop();
    if (engine::GameObject* s = laserStartPoint.get()) s->setActive(false);
}

engine::Routine LaserAttackBehaviour::Beam() {
    float elapsed = 0;
    // Set before the line or the speed is touched, so that onDisable can undo them if the routine
    // ends at one of the waits below.
    beaming_ = true;
    engine::GameObject* end = laserEndPoint.get();
    if (end) {
        // Both ends start together, so the beam grows out of the muzzle instead of from where the
        // last one ended.
        if (engine::GameObject* s = laserStartPoint.get()) end->transform().setPosition(s->transform().position());
    }
    // Refreshes the points before onStart enables the renderer, so the previous beam's line is not
    // shown.
    DrawLine();
    engine::TweenHandle reach;
    if (end) {
        auto self = engine::Handle<LaserAttackBehaviour>(this);
        reach = world()
                    .tweens()
                    .moveTo(end->transform(), laserFollowStartPoint, kReachSeconds)
                    .onStart([self] {
                        LaserAttackBehaviour* b = self.get();
                        if (!b) return;
                        if (engine::LineRenderer* l = b->lineRenderer.get()) l->setEnabled(true);
                        if (engine::GameObject* e = b->laserEndPoint.get()) e->setActive(true);
                    })
                    .onUpdate([self] {
                        if (LaserAttackBehaviour* b = self.get()) b->DrawLine();
                    });
    }
    // The target is held from the start of the reach, not only once the beam arrives.
    setSpeed(0);
    {
        engine::WaitWhile reaching([reach] { return reach.isActive(); });
        co_await reaching;
    }
    // `attackDuration` counts the follow phase alone, after the reach. With a duration of 1 and
    // frames of 0.25 s, the loop makes four passes.
    while (elapsed < attackDuration) {
        elapsed += static_cast<float>(world().time().deltaTime());
        co_await engine::NextFrame{};
        engine::GameObject* e = laserEndPoint.get();
        engine::GameObject* t = target.get();
        // The step is speed times frame time: a follow speed of 4 over 0.25 s moves the end by up
        // to 1 unit.
        if (e && t)
            e->transform().setPosition(moveTowards(e->transform().position(), t->transform().position(),
                                                   laserFollowSpeed * static_cast<float>(world().time().deltaTime())));
        DrawLine();
    }
    if (engine::LineRenderer* l = lineRenderer.get()) l->setEnabled(false);
    if (engine::GameObject* e = laserEndPoint.get()) e->setActive(false);
    setSpeed(ogSpeed);
    beaming_ = false;
}

// Deactivating or destroying the attacker ends its routines mid-attack; left
// alone, that would keep the player's speed at 0 for the rest of the level
// and the beam drawn where it stopped. Disabling only this component does not
// stop the loop, so nothing is undone then.
void LaserAttackBehaviour::onDisable() {
    if (gameObject().activeInHierarchy() && !gameObject().destroyed() && !destroyed()) return;
    // Repeats the closing steps of Beam, which will not get to run them; a change to one belongs
    // in the other too.
    if (beaming_) {
        beaming_ = false;
        if (engine::LineRenderer* l = lineRenderer.get()) l->setEnabled(false);
        if (engine::GameObject* e = laserEndPoint.get()) e->setActive(false);
        setSpeed(ogSpeed);
    }
    // Applies after an interrupted wind-up as well, when `beaming_` was never set.
    if (attacking_) endAttack();
}

}  // namespace parkour
