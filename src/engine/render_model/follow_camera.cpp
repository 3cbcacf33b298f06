#include "engine/render_model/follow_camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/render_model/orbit_input.hpp"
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

void FollowCamera::orbit() {
    OrbitInput& input = OrbitInput::of(world());
    const auto dt = static_cast<float>(world().time().deltaTime());
    const float speed = std::isfinite(orbitSpeed) ? orbitSpeed : 0.0f;
    const glm::vec2 d = input.takeTurn() + input.stick() * speed * dt;
    if (d == glm::vec2(0.0f) || !std::isfinite(d.x) || !std::isfinite(d.y)) return;
    orbited_ = true;
    yaw_ = std::remainder(yaw_ + d.x, 360.0f);
    const float lo = std::min(minPitch, maxPitch), hi = std::max(minPitch, maxPitch);
    pitch_ = std::clamp(pitch_ + d.y, std::max(lo, -89.0f), std::min(hi, 89.0f));
}

void FollowCamera::lateUpdate() {
    GameObject* t = findTarget();
    if (!t) {
        (void)OrbitInput::of(world()).takeTurn();  // a drag with nothing to follow is dropped
        return;
    }
    const glm::vec3 at = t->transform().position();
    Transform& self = transform();
    // A zero offset keeps where the scene put the camera relative to its target.
    if (offset == glm::vec3(0.0f)) offset = self.position() - at;
    if (offset == glm::vec3(0.0f)) offset = {0, 3, -5};
    if (!orbited_) baseRotation_ = self.rotation();
    const glm::vec3 before = orbited_ ? turnedOffset_ : offset;  // where the camera stood from the point it follows
    orbit();
    if (orbited_) {
        const glm::vec3 right = baseRotation_ * glm::vec3(1, 0, 0);
        const glm::quat turn = glm::angleAxis(glm::radians(yaw_), glm::vec3(0, 1, 0)) *
                               glm::angleAxis(glm::radians(pitch_), glm::normalize(right));
        turnedOffset_ = turn * offset;
        self.setRotation(glm::normalize(turn * baseRotation_));
    }
    const auto dt = static_cast<float>(world().time().deltaTime());
    const bool snap = !placed_ || smoothTime <= 0 || !std::isfinite(smoothTime);
    placed_ = true;
    if (!orbited_) {
        const glm::vec3 goal = at + offset;
        self.setPosition(snap ? goal : glm::mix(self.position(), goal, 1.0f - std::exp(-dt / smoothTime)));
        return;
    }
    // Turned: only the point followed eases after the target; the turn itself
    // is at once, so the target stays where the view had it.
    const glm::vec3 from = self.position() - before;
    const glm::vec3 pivot = snap ? at : glm::mix(from, at, 1.0f - std::exp(-dt / smoothTime));
    self.setPosition(pivot + turnedOffset_);
}

}  // namespace engine
