#pragma once
// The third-person camera: put on the camera's object, it keeps the camera
// behind and above its target, easing after it. The camera keeps its own
// rotation, so a stick read through the camera (the character's movement
// reference) means the same while it follows. It moves after every other
// update of the frame (lateUpdate), from where the target stands then.
//
// The player turns it around the target (OrbitInput: a drag on the right of
// the screen, the controller's right stick): yaw about the world's up axis,
// pitch about the camera's own horizontal axis, clamped. The turn swings the
// offset and the camera's rotation together, so it keeps looking at the
// target as authored; untouched, it follows exactly as before.
//
// Scene fields: "target" (the object to follow; absent: the first active
// object tagged "Player", looked for again while there is none), "offset"
// (from the target to the camera, world axes; zero, the default, keeps the
// offset the scene placed the camera at), "smoothTime" (seconds to close
// about two thirds of the gap; 0 follows at once), "orbitSpeed" (degrees a
// second a full stick turns it), "minPitch" and "maxPitch" (degrees the
// player may tilt it from the authored view; positive raises it).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"

namespace engine {

class FollowCamera : public Component {
public:
    Handle<GameObject> target;
    glm::vec3 offset{0.0f};
    float smoothTime = 0.15f;
    float orbitSpeed = 120.0f;
    float minPitch = -20.0f, maxPitch = 35.0f;

    void lateUpdate() override;

    // How far the player has turned it from the authored view, degrees.
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }

private:
    GameObject* findTarget();
    // Takes this frame's turn and stick into yaw and pitch.
    void orbit();
    bool placed_ = false;
    bool orbited_ = false;  // turned at least once: the rotation is ours from then on
    glm::quat baseRotation_{1, 0, 0, 0};
    float yaw_ = 0.0f, pitch_ = 0.0f;
    glm::vec3 turnedOffset_{0.0f};  // the offset as turned, last frame
};

}  // namespace engine
