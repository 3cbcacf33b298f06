#pragma once
// The world's physics (world.service<PhysicsWorld>()), on Bullet. Colliders
// and rigid bodies register themselves while enabled; the world's fixed-step
// hook steps it once per 0.02 s of game time, so time scale 0 stops it.
//
// One step: transforms that game code moved are written to Bullet, Bullet
// steps, dynamic bodies are written back to their transforms, then contacts
// are compared with the last step's and the callbacks are delivered, in this
// order: trigger exits, trigger enters, trigger stays (every step a pair
// overlaps, the entering step included), collision enters. Pairs are ordered
// by the colliders' registration order, so two runs deliver the same calls.
// A collider that is disabled or destroyed while inside a trigger gets its
// exit at once, from within the disabling call.

#include <limits>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/physics/collision.hpp"
#include "engine/physics/force_mode.hpp"
#include "engine/physics/layer_mask.hpp"

namespace engine {

class Camera;
class Collider;
class GameObject;
class Rigidbody;
class World;

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

struct RaycastOptions {
    float maxDistance = kInfiniteDistance;
    LayerMask layers = kDefaultRaycastLayers;
    bool hitTriggers = true;
    const GameObject* ignore = nullptr;  // this object's colliders are not hit (a character's own body)
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& of(World& world);

    glm::vec3 gravity() const;
    void setGravity(glm::vec3 g);

    // The nearest collider along the ray, within the options' distance and layers.
    std::optional<RaycastHit> raycast(const Ray& ray, const RaycastOptions& options = {});
    // Through a screen point in pixels (origin bottom left), from the camera's near plane.
    std::optional<RaycastHit> raycast(const Camera& camera, glm::vec2 screenPoint, const RaycastOptions& options = {});

    // One step of `dt` seconds (the world calls it; tests may too).
    void step(double dt);

    // For colliders and bodies.
    void add(Collider& c);
    void remove(Collider& c);
    void add(Rigidbody& rb);
    void remove(Rigidbody& rb);
    void changed(const Collider& c);  // its shape fields changed
    glm::vec3 velocity(const Rigidbody& rb) const;
    void setVelocity(Rigidbody& rb, glm::vec3 v);
    glm::vec3 angularVelocity(const Rigidbody& rb) const;
    void addForce(Rigidbody& rb, glm::vec3 force, ForceMode mode);
    glm::vec3 position(const Rigidbody& rb) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
