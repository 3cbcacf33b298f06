/*
 * Runs the death and respawn cycle around one flag: PlayerDead sets isGameFailed, Respawn clears
 * it, and further deaths are dropped in between. The two StartFrom methods only choose a
 * LevelPoint and hand it to Respawn, which does the moving. Work due later captures handles by
 * value and tests them when it fires, because the level may have been left by then.
 */
#include "level/level_manager.hpp"

#include "ads/layer/ads_manager.hpp"
#include "engine/animation/animator.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/world/world.hpp"
#include "level/check_point_manager.hpp"
#include "level/player_actor.hpp"
#include "menu/sound_controller.hpp"
#include "level/check_point_panel.hpp"
#include "level/fail_panel.hpp"
#include "ui/panels/panel_manager.hpp"
#include "level/win_panel.hpp"

namespace parkour {

namespace {

// Does nothing without a panel manager or with a null panel, so callers can pass a handle's
// content unchecked.
void queue(UiPanel* panel) {
    if (PanelManager* panels = PanelManager::instance.get(); panels && panel) panels->AddPanel(panel);
}

}  // namespace

void LevelManager::warn(const std::string& what) const {
    world().logger().warning("LevelManager on \"" + gameObject().path() + "\": " + what);
}

void LevelManager::awake() {
    instance = engine::Handle<LevelManager>(this);
    if (!characterActor) warn("characterActor is not set; deaths and respawns cannot move the player");
    if (!failPanel) warn("failPanel is not set");
    if (!winPanel) warn("winPanel is not set");
    if (!checkPointPanel) warn("checkPointPanel is not set");
}

void LevelManager::start() {
    // Taken at the level's start, so that neither a later boost nor the 0 of a death becomes the
    // speed Respawn gives back.
    if (engine::NormalMovement* m = normalMovementOf(characterActor.get())) ogSpeed = m->planarSpeedLimit();
    AdsManager::ShowBanner();
}

void LevelManager::onDestroy() {
    // A newer manager may already have replaced this one in its awake; clearing unconditionally
    // would unhook that one.
    if (instance.get() == this) instance.reset();
}

void LevelManager::setSpeedLimit(float limit) {
    if (engine::NormalMovement* m = normalMovementOf(characterActor.get())) m->setPlanarSpeedLimit(limit);
}

void LevelManager::PlayerDead() {
    world().logger().log("dead");
    if (isGameFailed) return;
    setSpeedLimit(0);
    if (engine::Animator* animator = animatorOf(characterActor.get())) animator->setBool("Die", true);
    SoundController::PlayDieSound();
    engine::Handle<parkour::FailPanel> panel = failPanel;
    world().tweens().delayedCall(kFailPanelDelay, [panel] {
        // The level may have been left meanwhile: its panel is gone with it.
        if (!panel) return;
        SoundController::PlayFailSound();
        queue(panel.get());
    });
    isGameFailed = true;
    deathStep_ = world().time().fixedStepCount();
}

bool LevelManager::DiedThisStep() const {
    // deathStep_ keeps its value after a respawn, hence the test of isGameFailed as well. A death
    // in step 120 gives true during step 120 and false from 121 on.
    return isGameFailed && deathStep_ == world().time().fixedStepCount();
}

void LevelManager::StartFromLastCheckPoint() {
    CheckPointManager* checkPoints = CheckPointManager::instance.get();
    auto point = checkPoints ? checkPoints->GetCheckPoint() : std::nullopt;
    if (!point) {
        warn("no checkpoint manager with a current checkpoint or start point; the player respawns where it is");
        // Falls back to the actor's own place, so the death is still cleared by Respawn. Without
        // an actor the method returns and isGameFailed stays as it was.
        if (characterActor) point = LevelPoint::of(characterActor->gameObject());
        else return;
    }
    Respawn(*point);
}

void LevelManager::StartFromNextCheckPoint() {
    CheckPointManager* checkPoints = CheckPointManager::instance.get();
    auto point = checkPoints ? checkPoints->GetNextPoint() : std::nullopt;
    if (!point) {
        warn("there is no next checkpoint to skip to; restarting at the last one");
        StartFromLastCheckPoint();
        return;
    }
    // point has a value only when checkPoints was not null, so the pointer needs no second test.
    checkPoints->SetCheckPoint(point->object.get());
    Respawn(*point);
}

void LevelManager::GameWon() { queue(winPanel.get()); }

void LevelManager::CheckPointPanel() { startRoutine(CheckPointRoutine()); }

void LevelManager::lavaParticle() {
    if (lavaDeathParticle) lavaDeathParticle->setActive(true);
}

void LevelManager::Respawn(const LevelPoint& point) {
    if (engine::CharacterActor* actor = characterActor.get()) {
        actor->teleport(point.position);
        actor->setForward(point.forward);
    }
    isGameFailed = false;
    if (engine::Animator* animator = animatorOf(characterActor.get())) animator->setBool("Die", false);
    // The callback gets the actor handle and a copy of the speed rather than this, so it does not
    // depend on the manager still existing.
    engine::Handle<engine::CharacterActor> actor = characterActor;
    const float speed = ogSpeed;
    world().tweens().delayedCall(kSpeedRestoreDelay, [actor, speed] {
        if (engine::NormalMovement* m = normalMovementOf(actor.get())) m->setPlanarSpeedLimit(speed);
    });
    // Hides the original that lavaParticle shows; the copies made by LavaDetector are separate
    // objects and stay.
    if (lavaDeathParticle) lavaDeathParticle->setActive(false);
}

engine::Routine LevelManager::CheckPointRoutine() {
    // The ad-break cover hides the level while the checkpoint panel is on its way.
    engine::Handle<engine::GameObject> cover = AdsManager::instance ? AdsManager::instance->adBreakPanel : nullptr;
    if (cover) cover->setActive(true);
    co_await engine::WaitForSeconds(1);
    queue(checkPointPanel.get());
    // Tested again because the cover may have been destroyed during the one-second wait.
    if (cover) cover->setActive(false);
}

}  // namespace parkour
