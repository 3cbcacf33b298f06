/*
 * Moves a character by physics, using stick and key input. awake finds or adds the body and hooks
 * up the animator source. update only latches the jump key, and fixedUpdate does the rest in a
 * fixed order: probe the ground, decide the jump, let the current character state turn the old
 * velocity into a new one, write it to the rigidbody, then turn and animate from it. The grounded
 * flag ties these steps together, so the probe must come before the jump test.
 */
#include "engine/character/character_actor.hpp"

#include <cmath>

#include "engine/animation/animator.hpp"
#include "engine/character/animator_source.hpp"
#include "engine/character/character_body.hpp"
#include "engine/character/character_state_controller.hpp"
#include "engine/character/floating_joystick.hpp"
#include "engine/character/input_state.hpp"
#include "engine/core/game_object.hpp"
#include "engine/world/world.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

namespace {
glm::vec3 planar(glm::vec3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

void CharacterActor::awake() {
    GameObject& go = gameObject();
    CharacterBody* b = go.getComponent<CharacterBody>();
    if (!b) b = go.addComponent<CharacterBody>();
    body_ = b;
    for (const auto& c : go.components())
        if (auto* s = dynamic_cast<AnimatorSource*>(c.get())) {
            source_ = s;
            break;
        }
    // AnimatorSource offers no way to remove a listener, so the flag keeps a repeated awake from
    // adding a second one. The listener holds a handle instead of this, and does nothing once the
    // actor is gone.
    if (source_ && !listening_) {
        listening_ = true;
        Handle<CharacterActor> self(this);
        source_->onAnimatorChanged([self] {
            if (CharacterActor* a = self.get()) a->readAnimator();
        });
    }
    readAnimator();
}

// The switcher may pick its skin in its own awake, after ours.
void CharacterActor::start() { readAnimator(); }

void CharacterActor::readAnimator() { animator_ = source_ ? source_->currentAnimator() : Handle<Animator>(); }

Rigidbody* CharacterActor::rigidbody() const { return body_ ? body_->rigidbody() : nullptr; }

CharacterStateController* CharacterActor::stateController() const {
    return gameObject().getComponentInChildren<CharacterStateController>();
}

// A held joystick replaces the move axis; the two are never added.
glm::vec2 CharacterActor::moveInput() const {
    if (FloatingJoystick* j = joystick.get(); j && j->held()) return j->direction();
    return InputState::of(world()).moveAxis();
}

// Stick y runs along the reference's flattened forward and x along its right: forward (1, 0, 0)
// gives right (0, 0, -1). A reference looking straight up or down has no flat forward, so the
// world axes stand in.
glm::vec3 CharacterActor::planarDirection(glm::vec2 stick) const {
    glm::vec3 fwd(0, 0, 1), right(1, 0, 0);
    if (GameObject* ref = movementReference.get()) {
        glm::vec3 f = planar(ref->transform().forward());
        if (glm::length(f) > 1e-4f) {
            fwd = glm::normalize(f);
            right = glm::vec3(fwd.z, 0.0f, -fwd.x);
        }
    }
    return right * stick.x + fwd * stick.y;
}

void CharacterActor::update() {
    if (InputState::of(world()).keyDown(Key::Jump)) jumpRequested_ = true;
}

void CharacterActor::probeGround() {
    grounded_ = false;
    Rigidbody* rb = rigidbody();
    if (!rb || !body_) return;
    const float r = body_->radius();
    glm::vec3 feet = transform().position();
    // The ray starts one radius above the feet and so reaches groundProbe below them. With radius
    // 0.3 and probe 0.1 it is 0.4 long, and a hit at 0.35 leaves a gap of 0.05.
    RaycastOptions opts;
    opts.maxDistance = r + groundProbe;
    opts.hitTriggers = false;
    opts.ignore = &gameObject();
    auto hit = PhysicsWorld::of(world()).raycast(Ray{feet + glm::vec3(0, r, 0), glm::vec3(0, -1, 0)}, opts);
    if (!hit) return;
    // A unit normal's y is the cosine of the slope angle, so a limit of 45 degrees needs at least
    // about 0.707.
    const bool walkable = hit->normal.y >= std::cos(glm::radians(slopeLimit));
    // Rising means moving up for real (a jump, a lift): the solver pushing a
    // landed capsule out of the ground by millimetres is still standing.
    const bool rising = rb->velocity().y > 0.5f;
    if (!walkable || rising) return;
    grounded_ = true;
    groundNormal_ = hit->normal;
    groundGap_ = std::max(0.0f, hit->distance - r);
}

void CharacterActor::fixedUpdate() {
    Rigidbody* rb = rigidbody();
    if (!rb) return;
    probeGround();
    const float dt = static_cast<float>(world().time().fixedDeltaTime());
    CharacterInput input{moveInput(), jumpRequested_ && grounded_};
    // A press made in the air waits for a landing. With a buffer of 0.05 and steps of 0.02 the
    // wait grows to 0.06 in three steps; the fourth still jumps if grounded, and otherwise drops
    // the press.
    if (input.jump || jumpWait_ >= jumpBuffer) {
        jumpRequested_ = false;
        jumpWait_ = 0.0f;
    } else if (jumpRequested_) {
        jumpWait_ += dt;
    }
    glm::vec3 v = rb->velocity();
    CharacterStateController* sc = stateController();
    if (CharacterState* state = sc ? sc->currentState() : nullptr)
        v = state->velocityFor(*this, input, v, dt);
    rb->setVelocity(v);
    if (v.y > 0.01f) grounded_ = false;  // took off this step
    // Needs both input and real planar motion, so a character that is merely pushed keeps its
    // facing.
    if (rotateTowardsMovement && glm::length(input.move) > 0.0f && glm::length(planar(v)) > 0.05f) setForward(v);
    feedAnimator(v);
}

void CharacterActor::feedAnimator(glm::vec3 v) {
    // Only the parameters its controller declares: a controller without
    // locomotion (a menu's preview) is left alone and warns of nothing.
    Animator* a = animator_.get();
    if (!a || !a->controller) return;
    if (a->hasParameter("Speed")) a->setFloat("Speed", glm::length(planar(v)));
    if (a->hasParameter("VerticalSpeed")) a->setFloat("VerticalSpeed", v.y);
    if (a->hasParameter("Grounded")) a->setBool("Grounded", grounded_);
}

void CharacterActor::teleport(glm::vec3 position) { teleport(position, transform().rotation()); }

void CharacterActor::teleport(glm::vec3 position, glm::quat rotation) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        world().logger().warning("CharacterActor on \"" + gameObject().path() + "\": teleport to a non-finite position ignored");
        return;
    }
    transform().setPosition(position);
    transform().setRotation(rotation);
    // A respawned character must not keep the fall that killed it.
    if (Rigidbody* rb = rigidbody()) rb->setVelocity(glm::vec3(0.0f));
    grounded_ = false;
}

void CharacterActor::setForward(glm::vec3 direction) {
    glm::vec3 d = planar(direction);
    // Written as a negated test so that a NaN length is rejected too.
    if (!(glm::length(d) > 1e-5f)) return;
    d = glm::normalize(d);
    transform().setRotation(glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0, 1, 0)));
}

glm::vec3 CharacterActor::forward() const { return transform().forward(); }

glm::vec2 CharacterActor::size() const { return body_ ? body_->size() : glm::vec2(0.0f); }

void CharacterActor::setSize(glm::vec2 size, SizeReference reference) {
    CharacterBody* b = body_.get();
    if (!b) return;
    const float oldHeight = b->size().y;
    b->setSize(size);
    // The height is read back from the body, so the shift follows what it actually holds.
    // Shrinking from 2 to 1.2 lifts the feet by 0.8 for Top, 0.4 for Center and otherwise not at
    // all.
    const float dh = oldHeight - b->size().y;
    float shift = reference == SizeReference::Top ? dh : reference == SizeReference::Center ? dh * 0.5f : 0.0f;
    if (shift != 0.0f) transform().setPosition(transform().position() + glm::vec3(0, shift, 0));
}

glm::vec3 CharacterActor::velocity() const {
    Rigidbody* rb = rigidbody();
    return rb ? rb->velocity() : glm::vec3(0.0f);
}

}  // namespace engine
