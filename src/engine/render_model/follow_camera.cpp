#include "engine/render_model/follow_camera.hpp"

#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/world/world.hpp"

namespace engine {

GameObject* FollowCamera::findTarget() {
    if (GameObject* t = target.get(); t && !t->destroyed()) return t;
    for (GameObject* o : world().objectsWithTag("Player"))
        if (o != &gameObject() && !o->destroyed()) {
            target = Handle<GameObject>(o);
            return o;
        }
    return nullptr;
}

void FollowCamera::lateUpdate() {
    GameObject* t = findTarget();
    if (!t) return;
    const glm::vec3 at = t->transform().position();
    Transform& self = transform();
    // A zero offset keeps where the scene put the camera relative to its target.
    if (offset == glm::vec3(0.0f)) offset = self.position() - at;
    if (offset == glm::vec3(0.0f)) offset = {0, 3, -5};
    const glm::vec3 goal = at + offset;
    const auto dt = static_cast<float>(world().time().deltaTime());
    if (!placed_ || smoothTime <= 0 || !std::isfinite(smoothTime)) {
        self.setPosition(goal);
        placed_ = true;
        return;
    }
    self.setPosition(glm::mix(self.position(), goal, 1.0f - std::exp(-dt / smoothTime)));
}

}  // namespace engine
