/*
 * Passes a trigger entry on only when the tag matches, and drops it when no manager is alive.
 */
#include "level/check_point.hpp"

#include "engine/physics/collider.hpp"
#include "level/check_point_manager.hpp"

namespace parkour {

void CheckPoint::onTriggerEnter(const engine::Collider& other) {
    if (!other.gameObject().compareTag(playerTag)) return;
    if (CheckPointManager* manager = CheckPointManager::instance.get()) manager->SetCheckPoint(this);
}

}  // namespace parkour
