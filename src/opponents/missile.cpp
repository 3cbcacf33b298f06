/*
 * Ends a rocket's flight in one of two ways: a timer set in start, or the first trigger contact
 * with the Enemy layer. A contact goes through damage, sounds and effects before the rocket is
 * destroyed, and `exploded_` shuts out further contacts. Effects are separate objects that carry
 * their own TimedDestroy timer, so they outlast the rocket.
 */
#include "opponents/missile.hpp"

#include "engine/physics/collider.hpp"
#include "engine/scene/instantiate.hpp"
#include "engine/scene/layers.hpp"
#include "engine/world/world.hpp"
#include "level/health.hpp"
#include "menu/sound_controller.hpp"
#include "opponents/timed_destroy.hpp"

namespace parkour {

namespace {
// Looked up at compile time, so an unknown layer name stops the build.
constexpr int kEnemyLayer = *engine::layerByName("Enemy");
}

void Missile::start() {
    invokeAfter([this] { world().destroy(&gameObject()); }, kLifeSeconds);
}

// `field` only names the template in the warning; a template that can't be made costs the effect,
// not the hit.
void Missile::spawnEffect(const engine::TemplateRef& effect, glm::vec3 at, const char* field) {
    auto made = engine::instantiate(world(), effect, at, glm::quat(1, 0, 0, 0));
    if (!made) {
        world().logger().warning("Missile on \"" + gameObject().path() + "\": " + field + " " + effect.path + ": " +
                                 made.error().message);
        return;
    }
    TimedDestroy::Schedule(*made.value(), kEffectSeconds);
}

void Missile::onTriggerEnter(const engine::Collider& other) {
    engine::GameObject& hit = other.gameObject();
    if (exploded_ || hit.layer() != kEnemyLayer) return;
    exploded_ = true;
    Health* health = hit.getComponent<Health>();
    if (health) {
        health->TakeDamage(damage);
    } else {
        world().logger().warning("Missile on \"" + gameObject().path() + "\": \"" + hit.path() +
                                 "\" is on the Enemy layer but has no Health; no damage dealt");
    }
    SoundController::PlayExplosionSound();
    if (hitParticlePrefab) spawnEffect(hitParticlePrefab, transform().position(), "hitParticlePrefab");
    // Health is read after TakeDamage, so the damage of this hit is already counted.
    if (explodeEffect && health && health->currentHealth <= 0) {
        SoundController::PlayBigExplosionSound();
        spawnEffect(explodeEffect, hit.transform().position(), "explodeEffect");
    }
    world().destroy(&gameObject());
}

}  // namespace parkour
