/*
 * Turns the collider pairs touching in a physics step into enter, stay and exit calls by comparing
 * them with the previous step's. The order is beginStep, add for each pair, endStep, then deliver;
 * game code runs only from deliver and removeCollider. Callbacks may disable colliders, and
 * dispatching_ then tells removeCollider to queue the trigger exits for the end of deliver instead
 * of sending them at once.
 */
#include "engine/physics/contact_pairs.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/world/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"

namespace engine {

namespace {

bool before(const ContactPairs::Contact& x, const ContactPairs::Contact& y) {
    return x.serialA != y.serialA ? x.serialA < y.serialA : x.serialB < y.serialB;
}
bool samePair(const ContactPairs::Contact& x, const ContactPairs::Contact& y) {
    return x.serialA == y.serialA && x.serialB == y.serialB;
}

// Every live component of the object, enabled or not, as engines deliver
// contact messages; components added meanwhile are reached too. An object on
// its way out (destroyed, or deactivated, which is why its collider left)
// hears nothing.
template <class Fn>
void sendTo(World& world, GameObject& go, const char* what, Fn&& fn) {
    if (go.destroyed() || !go.activeInHierarchy()) return;
    const auto& comps = go.components();
    // Indexed, with the size read again each round, because a callback that adds a component can
    // reallocate the vector.
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->destroyed()) world.callGuarded(c, what, [&] { fn(*c); });
    }
}

enum class TriggerCall { Enter, Stay, Exit };

void sendTrigger(World& world, const ContactPairs::Contact& p, TriggerCall kind, bool checkRegistered) {
    static constexpr const char* kNames[] = {"onTriggerEnter", "onTriggerStay", "onTriggerExit"};
    const char* name = kNames[static_cast<int>(kind)];
    auto call = [kind](Component& c, const Collider& other) {
        if (kind == TriggerCall::Enter) c.onTriggerEnter(other);
        else if (kind == TriggerCall::Stay) c.onTriggerStay(other);
        else c.onTriggerExit(other);
    };
    // Checked once per call: both sides hear a call that began.
    if (checkRegistered && !(p.a->isRegistered() && p.b->isRegistered())) return;
    sendTo(world, p.a->gameObject(), name, [&](Component& c) { call(c, *p.b); });
    sendTo(world, p.b->gameObject(), name, [&](Component& c) { call(c, *p.a); });
}

void sendCollision(World& world, const ContactPairs::Contact& p) {
    if (!(p.a->isRegistered() && p.b->isRegistered())) return;
    Collision toA{p.b, &p.b->gameObject(), p.bodyB, p.point, p.normalOnA, p.velocityB - p.velocityA};
    sendTo(world, p.a->gameObject(), "onCollisionEnter", [&](Component& c) { c.onCollisionEnter(toA); });
    // The same contact seen from the other side: normal and relative velocity change sign.
    Collision toB{p.a, &p.a->gameObject(), p.bodyA, p.point, -p.normalOnA, p.velocityA - p.velocityB};
    sendTo(world, p.b->gameObject(), "onCollisionEnter", [&](Component& c) { c.onCollisionEnter(toB); });
}

}  // namespace

void ContactPairs::add(const Contact& c) {
    Contact x = c;
    // The lower serial always goes first, so a pair reported as (7, 3) is stored as (3, 7) and
    // matches last step's entry. The normal flips too, as it must still point from b towards a.
    if (x.serialA > x.serialB) {
        std::swap(x.a, x.b);
        std::swap(x.serialA, x.serialB);
        std::swap(x.bodyA, x.bodyB);
        std::swap(x.velocityA, x.velocityB);
        x.normalOnA = -x.normalOnA;
    }
    next_.push_back(x);
}

void ContactPairs::endStep() {
    std::sort(next_.begin(), next_.end(), before);
    // Needs the sort above, which puts duplicates side by side; one contact per pair survives.
    next_.erase(std::unique(next_.begin(), next_.end(), samePair), next_.end());
    exits_.clear();
    enters_.clear();
    stays_.clear();
    collisions_.clear();
    auto old = current_.begin();
    auto now = next_.begin();
    // Walks both sorted lists in step. With (1,2), (1,4) before and (1,4), (2,3) now, (1,2) has
    // ended, (1,4) goes on and (2,3) is new. Solid pairs are reported only when new.
    while (old != current_.end() || now != next_.end()) {
        if (now == next_.end() || (old != current_.end() && before(*old, *now))) {
            if (old->trigger) exits_.push_back(*old);
            ++old;
        } else if (old == current_.end() || before(*now, *old)) {
            (now->trigger ? enters_ : collisions_).push_back(*now);
            // A new trigger pair is listed here as well, so it gets its enter and its first stay
            // in the same step.
            if (now->trigger) stays_.push_back(*now);
            ++now;
        } else {
            if (now->trigger) stays_.push_back(*now);
            ++old;
            ++now;
        }
    }
    // Swapping keeps the capacity of both buffers; the old pairs left in next_ are cleared by
    // beginStep.
    std::swap(current_, next_);
}

void ContactPairs::deliver(World& world) {
    dispatching_ = true;
    for (const auto& p : exits_) sendTrigger(world, p, TriggerCall::Exit, true);
    for (const auto& p : enters_) sendTrigger(world, p, TriggerCall::Enter, true);
    for (const auto& p : stays_) sendTrigger(world, p, TriggerCall::Stay, true);
    for (const auto& p : collisions_) sendCollision(world, p);
    // Exits of colliders that callbacks disabled, after the calls already under way.
    for (std::size_t i = 0; i < lateExits_.size(); ++i) {
        // Copied, because an exit callback may disable another collider, which appends to
        // lateExits_ and can move its elements.
        Contact p = lateExits_[i];
        sendTrigger(world, p, TriggerCall::Exit, false);
    }
    lateExits_.clear();
    dispatching_ = false;
}

void ContactPairs::removeCollider(World& world, const Collider& c) {
    std::vector<Contact> gone;
    std::erase_if(current_, [&](const Contact& p) {
        if (p.a != &c && p.b != &c) return false;
        if (p.trigger) gone.push_back(p);
        return true;
    });
    if (dispatching_) {
        lateExits_.insert(lateExits_.end(), gone.begin(), gone.end());
        return;
    }
    // The pairs have already left current_ and sit in a local list, so a callback here may disable
    // further colliders without upsetting this loop.
    for (const auto& p : gone) sendTrigger(world, p, TriggerCall::Exit, false);
}

}  // namespace engine
