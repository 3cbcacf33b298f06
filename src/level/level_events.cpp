/*
 * Looks the level manager up on each call instead of keeping it, so a call reaches whichever
 * instance is newest.
 */
#include "level/level_events.hpp"

#include "level/level_manager.hpp"

namespace parkour {

void LevelEvents::PlayerDead() {
    if (LevelManager* level = LevelManager::instance.get()) level->PlayerDead();
}

void LevelEvents::lavaParticle() {
    if (LevelManager* level = LevelManager::instance.get()) level->lavaParticle();
}

}  // namespace parkour
