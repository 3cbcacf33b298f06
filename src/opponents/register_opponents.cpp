/*
 * Binds the opponents' C++ members to the string names that scenes use for them. One function
 * makes all the registrations, each a chain that names a component, then its fields, then the
 * methods scene events can call. The strings are separate from the C++ identifiers: renaming a
 * member needs only its pointer changed here, while changing a string breaks the scenes that use
 * it. TimedDestroy has no entry because code adds it to objects through Schedule.
 */
#include "opponents/register_opponents.hpp"

#include "engine/scene/type_registry.hpp"
#include "menu/character_skin_switcher.hpp"
#include "opponents/ai_attack_behaviour.hpp"
#include "opponents/ai_character_skin.hpp"
#include "opponents/ai_push_behaviour.hpp"
#include "opponents/character_spawner.hpp"
#include "opponents/laser_attack_behaviour.hpp"
#include "opponents/missile.hpp"
#include "opponents/overhead_ui.hpp"
#include "opponents/remove_on_death.hpp"
#include "opponents/rocker_launcher_switcher.hpp"
#include "opponents/rocket_launcher_handler.hpp"
#include "opponents/waypoint_agent.hpp"
#include "opponents/waypoint_manager.hpp"
#include "opponents/waypoint_node.hpp"

namespace parkour {

void registerOpponentTypes(engine::TypeRegistry& types) {
    // Scenes can give a movement by name. None is a real choice for a node: it leaves the decision
    // to WaypointAgent::ChooseMovement, which compares positions.
    types.enumeration<MovementType>("MovementType", {{"None", MovementType::None},
                                                     {"Walk", MovementType::Walk},
                                                     {"Jump", MovementType::Jump},
                                                     {"Climb", MovementType::Climb}});
    // Both fields are read by the agent on its way: `movementType` picks how it travels to the
    // node, and `die` sets the animator's "Dead" flag at the end of a jump there.
    types.component<WaypointNode>("WaypointNode")
        .field("movementType", &WaypointNode::movementType)
        .field("die", &WaypointNode::die);
    types.component<WaypointManager>("WaypointManager")
        .field("waypointNodes", &WaypointManager::waypointNodes)
        .field("agents", &WaypointManager::agents)
        .method("SetNodes", &WaypointManager::SetNodes);
    // WaypointAgent::start picks one of these at random, activates its object and copies both
    // handles to the agent, so an entry without a renderer makes the agent vanish without a fade.
    types.component<AiCharacterSkin>("AiCharacterSkin")
        .field("animator", &AiCharacterSkin::animator)
        .field("renderer", &AiCharacterSkin::renderer);
    // Some of these are working state as well as settings. `animator` and `render` are replaced
    // when a skin is picked, `node` is written for each waypoint, and `currentWaypointIndex`
    // counts up from its authored value: 2 starts the path at the third node, and a value at or
    // past the node count goes straight to the fade.
    types.component<WaypointAgent>("WaypointAgent")
        .field("aiCharacterSkin", &WaypointAgent::aiCharacterSkin)
        .field("m_waypointManager", &WaypointAgent::m_waypointManager)
        .field("moveSpeed", &WaypointAgent::moveSpeed)
        .field("jumpHeight", &WaypointAgent::jumpHeight)
        .field("jumpDuration", &WaypointAgent::jumpDuration)
        .field("rotationSpeed", &WaypointAgent::rotationSpeed)
        .field("climbSpeed", &WaypointAgent::climbSpeed)
        .field("currentWaypointIndex", &WaypointAgent::currentWaypointIndex)
        .field("animator", &WaypointAgent::animator)
        .field("render", &WaypointAgent::render)
        .field("node", &WaypointAgent::node)
        .method("SetWaypointManager", &WaypointAgent::SetWaypointManager);
    types.component<CharacterSpawner>("CharacterSpawner")
        .field("characterPrefabs", &CharacterSpawner::characterPrefabs)
        .field("waypointVariants", &CharacterSpawner::waypointVariants)
        .field("spawnFrequency", &CharacterSpawner::spawnFrequency);
    types.component<AiAttackBehaviour>("AiAttackBehaviour")
        .field("targetTag", &AiAttackBehaviour::targetTag)
        .field("animator", &AiAttackBehaviour::animator)
        .field("attackTriggerParameter", &AiAttackBehaviour::attackTriggerParameter)
        .field("canAttack", &AiAttackBehaviour::canAttack);
    types.component<AiPushBehaviour>("AiPushBehaviour")
        .field("targetTag", &AiPushBehaviour::targetTag)
        .field("impactForce", &AiPushBehaviour::impactForce)
        .field("upWardFactor", &AiPushBehaviour::upWardFactor)
        .field("animator", &AiPushBehaviour::animator)
        .field("pushTriggerParameter", &AiPushBehaviour::pushTriggerParameter);
    // The wind-up and reach times are constants of the class, so a scene can't tune them;
    // `attackDuration` is the only phase length offered here.
    types.component<LaserAttackBehaviour>("LaserAttackBehaviour")
        .field("laserStartPoint", &LaserAttackBehaviour::laserStartPoint)
        .field("lineRenderer", &LaserAttackBehaviour::lineRenderer)
        .field("laserEndPoint", &LaserAttackBehaviour::laserEndPoint)
        .field("attacker", &LaserAttackBehaviour::attacker)
        .field("target", &LaserAttackBehaviour::target)
        .field("animator", &LaserAttackBehaviour::animator)
        .field("minDelay", &LaserAttackBehaviour::minDelay)
        .field("maxDelay", &LaserAttackBehaviour::maxDelay)
        .field("range", &LaserAttackBehaviour::range)
        .field("viewAngle", &LaserAttackBehaviour::viewAngle)
        .field("attackDuration", &LaserAttackBehaviour::attackDuration)
        .field("laserFollowSpeed", &LaserAttackBehaviour::laserFollowSpeed)
        .field("normalMovement", &LaserAttackBehaviour::normalMovement)
        .field("laserAudioSource", &LaserAttackBehaviour::laserAudioSource)
        .field("laserFollowStartPoint", &LaserAttackBehaviour::laserFollowStartPoint)
        .field("ogSpeed", &LaserAttackBehaviour::ogSpeed)
        .field("active", &LaserAttackBehaviour::active)
        .method("EnableAttacking", &LaserAttackBehaviour::EnableAttacking);
    // This EnableRocketLauncher takes the entering object, while the handler's method of the same
    // name below takes a bool. An event has to be bound to the one that matches what it passes.
    types.component<RockerLauncherSwitcher>("RockerLauncherSwitcher")
        .field("switchOn", &RockerLauncherSwitcher::switchOn)
        .method("EnableRocketLauncher", &RockerLauncherSwitcher::EnableRocketLauncher);
    // `shootPoint` is overwritten by TryShoot before each rocket is made, so an authored value
    // doesn't choose where rockets start. Authoring `isActive` as true starts the reload by
    // itself, but the model, reticle and animator layer are only switched by EnableRocketLauncher.
    types.component<RocketLauncherHandler>("RocketLauncherHandler")
        .field("skinSwitcher", &RocketLauncherHandler::skinSwitcher)
        .field("layerIndex", &RocketLauncherHandler::layerIndex)
        .field("reticle", &RocketLauncherHandler::reticle)
        .field("reticleFiller", &RocketLauncherHandler::reticleFiller)
        .field("isActive", &RocketLauncherHandler::isActive)
        .field("targetLayerMask", &RocketLauncherHandler::targetLayerMask)
        .field("cam", &RocketLauncherHandler::cam)
        .field("shootPoint", &RocketLauncherHandler::shootPoint)
        .field("rocketPrefab", &RocketLauncherHandler::rocketPrefab)
        .method("EnableRocketLauncher", &RocketLauncherHandler::EnableRocketLauncher);
    // Both templates are optional: an empty one skips its effect. Without `explodeEffect` the big
    // explosion sound is skipped too.
    types.component<Missile>("Missile")
        .field("damage", &Missile::damage)
        .field("hitParticlePrefab", &Missile::hitParticlePrefab)
        .field("explodeEffect", &Missile::explodeEffect);
    // `cam` is also written at run time: Follow stores the camera it found when the authored one
    // is absent or disabled.
    types.component<OverheadUi>("OverheadUi")
        .field("target", &OverheadUi::target)
        .field("offset", &OverheadUi::offset)
        .field("cam", &OverheadUi::cam)
        .field("content", &OverheadUi::content)
        .field("maxDistance", &OverheadUi::maxDistance);
    // Remove takes no argument, and `delay` is read when it is called, not when the object starts.
    types.component<RemoveOnDeath>("RemoveOnDeath")
        .field("delay", &RemoveOnDeath::delay)
        .method("Remove", &RemoveOnDeath::Remove);
}

}  // namespace parkour
