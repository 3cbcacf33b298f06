/*
 * Runs the launcher as a reload timer with an automatic trigger. While active, update adds frame
 * time to the reticle's fill, and once that reaches 1 it calls TryShoot every frame until a rocket
 * is made. The fill is therefore the only reload state, and EnableRocketLauncher resets it.
 * TryShoot aims with a ray from the camera but launches from the muzzle of the current skin's
 * model, so the rocket heads for the point under the reticle.
 */
#include "opponents/rocket_launcher_handler.hpp"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/instantiate.hpp"
#include "engine/world/world.hpp"
#include "menu/character_skin.hpp"
#include "menu/character_skin_switcher.hpp"

namespace parkour {

namespace {

// The shortest rotation taking unit vector `from` onto unit vector `to`.
glm::quat fromToRotation(glm::vec3 from, glm::vec3 to) {
    // The quaternion (1 + dot, cross) is twice the cosine of the half angle times the wanted
    // rotation, so normalizing is enough. From x to y: dot 0 and cross (0, 0, 1) give (1, 0, 0,
    // 1), a quarter turn about z. For opposite vectors all four parts would be 0, hence the
    // branch.
    float d = glm::dot(from, to);
    if (d < -0.999999f) {
        // Opposite: half a turn about any axis square to `from`.
        glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), from);
        // A `from` along y has no cross product with y, so z is used instead.
        if (glm::length(axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 0, 1), from);
        return glm::angleAxis(3.14159265358979f, glm::normalize(axis));
    }
    glm::vec3 c = glm::cross(from, to);
    return glm::normalize(glm::quat(1 + d, c.x, c.y, c.z));
}

}  // namespace

engine::GameObject* RocketLauncherHandler::rocketLauncher() const {
    CharacterSkinSwitcher* s = skinSwitcher.get();
    CharacterSkin* skin = s ? s->GetCurrentSkin() : nullptr;
    return skin ? skin->rocketLauncher.get() : nullptr;
}

engine::Animator* RocketLauncherHandler::animator() const {
    CharacterSkinSwitcher* s = skinSwitcher.get();
    CharacterSkin* skin = s ? s->GetCurrentSkin() : nullptr;
    return skin ? skin->animator.get() : nullptr;
}

// Each flag allows one warning for the component's life, since the callers may fail every frame.
// An unset and an unusable rocketPrefab share a flag, so only the first is reported.
void RocketLauncherHandler::warnOnce(bool& flag, const std::string& what) {
    if (flag) return;
    flag = true;
    world().logger().warning("RocketLauncherHandler on \"" + gameObject().path() + "\": " + what);
}

void RocketLauncherHandler::EnableRocketLauncher(bool enable) {
    if (engine::Animator* a = animator()) a->setLayerWeight(layerIndex, enable ? 1.0f : 0.0f);
    if (engine::GameObject* l = rocketLauncher()) l->setActive(enable);
    if (engine::GameObject* r = reticle.get()) r->setActive(enable);
    // Emptied on switching off as well as on, so each switch-on starts with a full reload.
    if (engine::Image* f = reticleFiller.get()) f->setFillAmount(0);
    isActive = enable;
}

void RocketLauncherHandler::update() {
    if (!isActive) return;
    engine::Image* filler = reticleFiller.get();
    if (!filler) return warnOnce(warnedNoFiller_, "no reticleFiller; the launcher never reloads");
    filler->setFillAmount(filler->fillAmount() + static_cast<float>(world().time().deltaTime()));
    // The fill is reset only after a shot; a failed try leaves it full for the next frame.
    if (filler->fillAmount() >= 1 && TryShoot()) filler->setFillAmount(0);
}

bool RocketLauncherHandler::TryShoot() {
    engine::Camera* camera = cam.get();
    if (!camera) {
        warnOnce(warnedNoCamera_, "no cam; nothing can be aimed at");
        return false;
    }
    engine::RaycastOptions options;
    options.maxDistance = kAimDistance;
    options.layers = targetLayerMask;
    const glm::vec2 centre(static_cast<float>(camera->pixelWidth() / 2), static_cast<float>(camera->pixelHeight() / 2));
    auto hit = engine::PhysicsWorld::of(world()).raycast(*camera, centre, options);
    if (!hit) return false;

    engine::GameObject* launcher = rocketLauncher();
    engine::GameObject* muzzle = nullptr;
    if (launcher)
        for (engine::GameObject* child : launcher->children())
            if (!child->destroyed()) {
                // The first child not yet destroyed is the muzzle, so child order in the launcher
                // model matters.
                muzzle = child;
                break;
            }
    if (!muzzle) {
        warnOnce(warnedNoLauncher_, launcher ? "the current skin's rocketLauncher has no child to shoot from"
                                             : "the current skin has no rocketLauncher; no rocket is fired");
        return false;
    }
    if (!rocketPrefab) {
        warnOnce(warnedNoRocket_, "no rocketPrefab; no rocket is fired");
        return false;
    }
    shootPoint = muzzle;
    const glm::vec3 from = muzzle->transform().position();
    glm::vec3 direction = hit->point - from;
    float length = glm::length(direction);
    // A muzzle sitting on the hit point has no direction to normalize, so its own forward is used.
    direction = length > 1e-6f ? direction / length : muzzle->transform().forward();

    auto made = engine::instantiate(world(), rocketPrefab, from, muzzle->transform().rotation());
    if (!made) {
        warnOnce(warnedNoRocket_, "rocketPrefab " + rocketPrefab.path + ": " + made.error().message);
        return false;
    }
    engine::GameObject* rocket = made.value();
    // The rocket model flies along its local right (x) axis.
    rocket->transform().setRotation(fromToRotation(glm::vec3(1, 0, 0), direction));
    // `direction` has unit length, so the push is the same at any distance. A rocket without a
    // body still counts as fired and empties the reticle.
    if (auto* body = rocket->getComponent<engine::Rigidbody>())
        body->addForce(direction * kLaunchForce, engine::ForceMode::Force);
    else
        world().logger().warning("RocketLauncherHandler on \"" + gameObject().path() + "\": rocketPrefab " +
                                 rocketPrefab.path + " has no Rigidbody; the rocket stays where it was made");
    return true;
}

}  // namespace parkour
