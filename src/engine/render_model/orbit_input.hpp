#pragma once
// What the player asks of the follow camera (world.service<OrbitInput>()):
// a drag on the right half of the screen turns it by so many degrees, a
// held stick (the controller's right stick) turns it at a rate. The window
// sets it; FollowCamera reads it in its lateUpdate. It sits beside the
// camera rather than in the keyboard's InputState because the camera's area
// is below the character controller's.

#include <glm/glm.hpp>

namespace engine {

class World;

class OrbitInput {
public:
    explicit OrbitInput(World& world) : world_(world) {}
    static OrbitInput& of(World& world);

    // Degrees to turn by: x yaw (to the right), y pitch (the camera rises and
    // looks down more). Turns added between frames belong to the next frame;
    // a turn no camera took in its frame is dropped, so a drag on a menu
    // does not swing the next level's camera.
    void addTurn(glm::vec2 degrees);
    // The turn for the current frame, cleared.
    glm::vec2 takeTurn();

    // A held stick, each axis -1..1 (x yaw to the right, y pitch as above); zero: let go.
    void setStick(glm::vec2 stick) { stick_ = glm::clamp(stick, glm::vec2(-1), glm::vec2(1)); }
    glm::vec2 stick() const { return stick_; }

private:
    World& world_;
    glm::vec2 turn_{0.0f};
    long long turnFrame_ = -1;
    glm::vec2 stick_{0.0f};
};

}  // namespace engine
