#pragma once
// The third-person camera: put on the camera's object, it keeps the camera
// behind and above its target, easing after it. The camera keeps its own
// rotation, so a stick read through the camera (the character's movement
// reference) means the same while it follows. It moves after every other
// update of the frame (lateUpdate), from where the target stands then.
//
// Scene fields: "target" (the object to follow; absent: the first active
// object tagged "Player", looked for again while there is none), "offset"
// (from the target to the camera, world axes; zero, the default, keeps the
// offset the scene placed the camera at), "smoothTime" (seconds to close
// about two thirds of the gap; 0 follows at once).

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"

namespace engine {

class FollowCamera : public Component {
public:
    Handle<GameObject> target;
    glm::vec3 offset{0.0f};
    float smoothTime = 0.15f;

    void lateUpdate() override;

private:
    GameObject* findTarget();
    bool placed_ = false;
};

}  // namespace engine
