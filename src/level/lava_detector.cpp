#include "level/lava_detector.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene/instantiate.hpp"
#include "engine/world/world.hpp"
#include "level/level_manager.hpp"

namespace parkour {

void LavaDetector::onTriggerEnter(const engine::Collider& other) {
    LevelManager* level = LevelManager::instance.get();
    if (!other.gameObject().compareTag(kLavaTag) || !level) return;
    if (level->isGameFailed && !level->DiedThisStep()) return;  // already dead: one effect per death
    auto& log = world().logger();
    log.log("Lava Hit");
    engine::GameObject* effect = level->lavaDeathParticle.get();
    if (!effect) {
        log.error("Particle not assigned!");
        return;
    }
    auto copy = engine::instantiate(world(), *effect, transform().position(), glm::quat(1, 0, 0, 0));
    if (!copy.ok()) {
        log.warning("LavaDetector on \"" + gameObject().path() + "\": the lava effect could not be copied: " +
                    copy.error().message);
        return;
    }
    // The effect object waits inactive in the level until a death shows it;
    // its copy is meant to be seen.
    copy.value()->setActive(true);
    log.log("Particle Spawned");
}

}  // namespace parkour
