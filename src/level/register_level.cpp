/*
 * Tells the engine's type registry the level's components and the names under which their fields
 * and methods can be reached. Each component call starts a chain in which field and method pair a
 * string with a member pointer, and base names the parent type. registerLevelTypes is the entry
 * point and runs one helper per group. The strings are separate from the C++ identifiers: renaming
 * a member does not change its registered name, and changing a string breaks the scenes that use
 * the old one.
 */
#include "level/register_level.hpp"

#include "engine/scene/type_registry.hpp"
#include "level/check_point.hpp"
#include "level/check_point_manager.hpp"
#include "level/check_point_panel.hpp"
#include "level/damage_box.hpp"
#include "level/fail_panel.hpp"
#include "level/health.hpp"
#include "level/immersive_manager.hpp"
#include "level/lava_detector.hpp"
#include "level/level_events.hpp"
#include "level/level_manager.hpp"
#include "level/pause_panel.hpp"
#include "level/player_animator_trigger.hpp"
#include "level/player_boost_switch.hpp"
#include "level/player_scale_trigger.hpp"
#include "level/time_logger.hpp"
#include "level/trigger_scene_events.hpp"
#include "level/win_panel.hpp"
#include "level/wind_force_zone.hpp"
#include "menu/character_skin_switcher.hpp"
#include "ui/panels/screens/progress_bar.hpp"

namespace parkour {

namespace {

void registerLifecycle(engine::TypeRegistry& types) {
    // isGameFailed and ogSpeed are written at run time but registered too, which makes them
    // readable by name. Respawn and DiedThisStep are left out, so they can be called from C++
    // only.
    types.component<LevelManager>("LevelManager")
        .field("characterActor", &LevelManager::characterActor)
        .field("failPanel", &LevelManager::failPanel)
        .field("winPanel", &LevelManager::winPanel)
        .field("checkPointPanel", &LevelManager::checkPointPanel)
        .field("lavaDeathParticle", &LevelManager::lavaDeathParticle)
        .field("isGameFailed", &LevelManager::isGameFailed)
        .field("ogSpeed", &LevelManager::ogSpeed)
        .method("PlayerDead", &LevelManager::PlayerDead)
        .method("StartFromLastCheckPoint", &LevelManager::StartFromLastCheckPoint)
        .method("StartFromNextCheckPoint", &LevelManager::StartFromNextCheckPoint)
        .method("GameWon", &LevelManager::GameWon)
        .method("CheckPointPanel", &LevelManager::CheckPointPanel)
        .method("lavaParticle", &LevelManager::lavaParticle);
    // Carries the same two method names as LevelManager, so an event entry reads alike whichever
    // of the two it is bound to.
    types.component<LevelEvents>("LevelEvents")
        .method("PlayerDead", &LevelEvents::PlayerDead)
        .method("lavaParticle", &LevelEvents::lavaParticle);
    types.component<CheckPoint>("CheckPoint")
        .field("playerTag", &CheckPoint::playerTag)
        .field("particle", &CheckPoint::particle)
        .field("arrow", &CheckPoint::arrow);
    // SetCheckPoint is overloaded (LevelManager calls it with a game object), so the static_cast
    // selects the version taking a CheckPoint*; the bare member name would be ambiguous.
    types.component<CheckPointManager>("CheckPointManager")
        .field("checkPoints", &CheckPointManager::checkPoints)
        .field("progressBar", &CheckPointManager::progressBar)
        .field("startPoint", &CheckPointManager::startPoint)
        .field("currentCheckPoint", &CheckPointManager::currentCheckPoint)
        .method("SetCheckPoint", static_cast<void (CheckPointManager::*)(CheckPoint*)>(
                                     &CheckPointManager::SetCheckPoint));
    // The string heathText repeats the member's spelling, and scene data has to match it letter
    // for letter. The range belongs to maxHealth, the field just before it; currentHealth has
    // none.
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
    // The first two event lists are registered without the Events suffix of their members, so
    // scenes use the short names.
    types.component<TriggerSceneEvents>("TriggerSceneEvents")
        .field("playerTag", &TriggerSceneEvents::playerTag)
        .field("onTriggerEnter", &TriggerSceneEvents::onTriggerEnterEvents)
        .field("onTriggerExit", &TriggerSceneEvents::onTriggerExitEvents)
        .field("onTriggerEnterWithObject", &TriggerSceneEvents::onTriggerEnterWithObject);
    // Needs no fields or methods: its tag is a constant and its work starts from the trigger
    // callback. The entry makes the type known by name.
    types.component<LavaDetector>("LavaDetector");
    types.component<WindForceZone>("WindForceZone")
        .field("playerTag", &WindForceZone::playerTag)
        .field("direction", &WindForceZone::direction)
        .field("strength", &WindForceZone::strength)
        .field("forceMode", &WindForceZone::forceMode)
        .field("rb", &WindForceZone::rb);
    // SwitchBoost takes the player object, so it suits an event list that passes one on, such as
    // onTriggerEnterWithObject. The range admits 0 but no negative speed.
    types.component<PlayerBoostSwitch>("PlayerBoostSwitch")
        .field("speed", &PlayerBoostSwitch::speed)
        .range(0, 1e6)
        .method("SwitchBoost", &PlayerBoostSwitch::SwitchBoost);
    // The lower bound of 0.01 keeps zero and negative sizes out of the range; the defaults 0.8,
    // 1.8 and 1.0 lie within it.
    types.component<PlayerScaleTrigger>("PlayerScaleTrigger")
        .field("playerTag", &PlayerScaleTrigger::playerTag)
        .field("scale", &PlayerScaleTrigger::scale)
        .range(0.01, 1000);
    // Like SwitchBoost, the method expects the player object as its argument.
    types.component<PlayerAnimatorTrigger>("PlayerAnimatorTrigger")
        .field("triggerName", &PlayerAnimatorTrigger::triggerName)
        .method("PlayAnimatorTrigger", &PlayerAnimatorTrigger::PlayAnimatorTrigger);
    types.component<DamageBox>("DamageBox")
        .field("leftBox", &DamageBox::leftBox)
        .field("rightBox", &DamageBox::rightBox)
        .method("LeftBoxEnable", &DamageBox::LeftBoxEnable)
        .method("RightBoxEnable", &DamageBox::RightBoxEnable);
    // The batches are five separate members, not a list, so a further one needs both a new member
    // and a new line here.
    types.component<ImmersiveManager>("ImmersiveManager")
        .field("Batch1", &ImmersiveManager::Batch1)
        .field("Batch2", &ImmersiveManager::Batch2)
        .field("Batch3", &ImmersiveManager::Batch3)
        .field("Batch4", &ImmersiveManager::Batch4)
        .field("Batch5", &ImmersiveManager::Batch5);
    // TimeLogger::start overwrites startTime, so a value given in a scene does not last; the entry
    // is of use for reading it. triggeredLogs is not registered.
    types.component<TimeLogger>("TimeLogger")
        .field("logMinutes", &TimeLogger::logMinutes)
        .field("prefix", &TimeLogger::prefix)
        .field("suffix", &TimeLogger::suffix)
        .field("startTime", &TimeLogger::startTime);
}

// Each panel names UiPanel as its base and adds its own button handlers. OpenPanel and ClosePanel
// are not registered here, although PausePanel and WinPanel override them.
void registerLevelPanels(engine::TypeRegistry& types) {
    types.component<CheckPointPanel>("CheckPointPanel")
        .base<UiPanel>()
        .method("ContinueButton", &CheckPointPanel::ContinueButton);
    types.component<FailPanel>("FailPanel")
        .base<UiPanel>()
        .method("RestartButton", &FailPanel::RestartButton)
        .method("SkipWithAdButton", &FailPanel::SkipWithAdButton)
        .method("SkipWithTicketsButton", &FailPanel::SkipWithTicketsButton);
    // blackscneen must keep this spelling in scene data as well.
    types.component<PausePanel>("PausePanel")
        .base<UiPanel>()
        .field("settingsPanel", &PausePanel::settingsPanel)
        .field("loadingPanel", &PausePanel::loadingPanel)
        .field("blackscneen", &PausePanel::blackscneen)
        .method("Resume", &PausePanel::Resume)
        .method("Settings", &PausePanel::Settings)
        .method("Home", &PausePanel::Home);
    // nextSceneIndex has no range here; WinPanel::Next finds out whether the scene can be loaded
    // and logs a warning if not.
    types.component<WinPanel>("WinPanel")
        .base<UiPanel>()
        .field("nextSceneIndex", &WinPanel::nextSceneIndex)
        .field("loadingPanel", &WinPanel::loadingPanel)
        .field("charImage", &WinPanel::charImage)
        .field("characterSkinSwitcher", &WinPanel::characterSkinSwitcher)
        .method("Home", &WinPanel::Home)
        .method("Next", &WinPanel::Next);
}

}  // namespace

// A new level component needs an entry in one of these helpers before a scene can name it.
void registerLevelTypes(engine::TypeRegistry& types) {
    registerLifecycle(types);
    registerHazards(types);
    registerLevelPanels(types);
}

}  // namespace parkour
