#pragma once
// The player's character: a capsule body (CharacterBody) moved each physics
// step by the current state of the CharacterStateController among its
// children. Its origin is at the feet. Input comes from the on-screen
// joystick when one is set and held, else from the keyboard.
//
// Its animator is the current one of the AnimatorSource on its own object
// (the skin switcher), read again whenever that source says it changed; with
// no source there is no animator. Each physics step it tells that animator
// how it moves, through the parameters its controller declares of these:
// "Speed" (float, m/s across the ground), "VerticalSpeed" (float, m/s up)
// and "Grounded" (bool), so run, sprint, jump, fall and landing clips follow
// the body (data/animators/police.json).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/character/character_input.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {

class Animator;
class AnimatorSource;
class CharacterBody;
class CharacterStateController;
class FloatingJoystick;
class GameObject;
class Rigidbody;

enum class SizeReference { Top, Center, Bottom };

class CharacterActor final : public Component {
public:
    Handle<FloatingJoystick> joystick;    // optional
    Handle<GameObject> movementReference;  // optional: its facing turns the stick (a camera)
    bool rotateTowardsMovement = true;
    float slopeLimit = 55.0f;   // degrees; steeper ground does not count as ground
    float groundProbe = 0.1f;   // how far below the feet ground still counts
    // A jump pressed this long before the feet are on ground again still jumps: a
    // press just before landing, or while the body settles after a drop, is not lost.
    float jumpBuffer = 0.15f;

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

    // Moves the character at once, stopping it; physics follows in the next step.
    void teleport(glm::vec3 position);
    void teleport(glm::vec3 position, glm::quat rotation);
    // Turns the character about the vertical to face `direction` (its planar part).
    void setForward(glm::vec3 direction);
    glm::vec3 forward() const;
    // Resizes the capsule; `reference` is the point of the body that stays put.
    void setSize(glm::vec2 size, SizeReference reference = SizeReference::Bottom);
    glm::vec2 size() const;

    // Asks for a jump at the next physics step that finds the character on
    // ground, within jumpBuffer seconds (a jump button).
    void jump() { jumpRequested_ = true; }
    bool isGrounded() const { return grounded_; }
    glm::vec3 groundNormal() const { return groundNormal_; }
    float groundGap() const { return groundGap_; }  // from the feet down to the ground, when grounded
    glm::vec3 velocity() const;

    Handle<Animator> animator() const { return animator_; }
    CharacterBody* body() const { return body_.get(); }
    Rigidbody* rigidbody() const;
    CharacterStateController* stateController() const;
    // The stick input of this frame.
    glm::vec2 moveInput() const;
    // A stick vector as a planar world direction (through movementReference).
    glm::vec3 planarDirection(glm::vec2 stick) const;

private:
    void readAnimator();
    void feedAnimator(glm::vec3 velocity);
    void probeGround();

    Handle<CharacterBody> body_;
    AnimatorSource* source_ = nullptr;  // a component of this object: lives as long as the actor's object
    Handle<Animator> animator_;
    bool listening_ = false;
    bool jumpRequested_ = false;
    float jumpWait_ = 0.0f;  // seconds the pending jump has waited for ground
    bool grounded_ = false;
    glm::vec3 groundNormal_{0.0f, 1.0f, 0.0f};
    float groundGap_ = 0.0f;
};

}  // namespace engine
