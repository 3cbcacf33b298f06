#include "level/register_level.hpp"

#include "engine/scene/type_registry.hpp"
#include "level/damage_box.hpp"
#include "level/health.hpp"
#include "level/immersive_manager.hpp"
#include "level/player_animator_trigger.hpp"
#include "level/player_boost_switch.hpp"
#include "level/player_scale_trigger.hpp"
#include "level/time_logger.hpp"
#include "level/trigger_scene_events.hpp"
#include "level/wind_force_zone.hpp"

namespace parkour {

namespace {

void registerLifecycle(engine::TypeRegistry& types) {
    types.component<Health>("Health")
        .field("filler", &Health::filler)
        .field("heathText", &Health::heathText)
        .field("maxHealth", &Health::maxHealth)
        .range(0, 1e9)
        .field("currentHealth", &Health::currentHealth)
        .field("OnDie", &Health::OnDie)
        .method("TakeDamage", &Health::TakeDamage);
}

void registerHazards(engine::TypeRegistry& types) {
    types.component<TriggerSceneEvents>("TriggerSceneEvents")
        .field("playerTag", &TriggerSceneEvents::playerTag)
        .field("onTriggerEnter", &TriggerSceneEvents::onTriggerEnterEvents)
        .field("onTriggerExit", &TriggerSceneEvents::onTriggerExitEvents)
        .field("onTriggerEnterWithObject", &TriggerSceneEvents::onTriggerEnterWithObject);
    types.component<WindForceZone>("WindForceZone")
        .field("playerTag", &WindForceZone::playerTag)
        .field("direction", &WindForceZone::direction)
        .field("strength", &WindForceZone::strength)
        .field("forceMode", &WindForceZone::forceMode)
        .field("rb", &WindForceZone::rb);
    types.component<PlayerBoostSwitch>("PlayerBoostSwitch")
        .field("speed", &PlayerBoostSwitch::speed)
        .range(0, 1e6)
        .method("SwitchBoost", &PlayerBoostSwitch::SwitchBoost);
    types.component<PlayerScaleTrigger>("PlayerScaleTrigger")
        .field("playerTag", &PlayerScaleTrigger::playerTag)
        .field("scale", &PlayerScaleTrigger::scale)
        .range(0.01, 1000);
    types.component<PlayerAnimatorTrigger>("PlayerAnimatorTrigger")
        .field("triggerName", &PlayerAnimatorTrigger::triggerName)
        .method("PlayAnimatorTrigger", &PlayerAnimatorTrigger::PlayAnimatorTrigger);
    types.component<DamageBox>("DamageBox")
        .field("leftBox", &DamageBox::leftBox)
        .field("rightBox", &DamageBox::rightBox)
        .method("LeftBoxEnable", &DamageBox::LeftBoxEnable)
        .method("RightBoxEnable", &DamageBox::RightBoxEnable);
    types.component<ImmersiveManager>("ImmersiveManager")
        .field("Batch1", &ImmersiveManager::Batch1)
        .field("Batch2", &ImmersiveManager::Batch2)
        .field("Batch3", &ImmersiveManager::Batch3)
        .field("Batch4", &ImmersiveManager::Batch4)
        .field("Batch5", &ImmersiveManager::Batch5);
    types.component<TimeLogger>("TimeLogger")
        .field("logMinutes", &TimeLogger::logMinutes)
        .field("prefix", &TimeLogger::prefix)
        .field("suffix", &TimeLogger::suffix)
        .field("startTime", &TimeLogger::startTime);
}

}  // namespace

void registerLevelTypes(engine::TypeRegistry& types) {
    registerLifecycle(types);
    registerHazards(types);
}

}  // namespace parkour
