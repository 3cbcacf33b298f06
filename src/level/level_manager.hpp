#pragma once
// A level's death, respawn and win. It shows no screen itself: results go
// through the panel queue (PanelManager) as the fail, win and checkpoint
// panels.
//
// A death (PlayerDead, bound to hazards' scene events) stops the player
// (speed limit 0), sets "Die" on the skin's animator and plays the die
// sound; 0.5 s later (real time, so the death animation is seen even behind
// an ad break) the fail sound plays and the fail panel is queued. A second
// death before the respawn is ignored. A respawn puts the player on a
// checkpoint and gives the starting speed back 2 s later (real time), which
// also undoes any boost taken within those 2 s.
//
// One per level scene; `instance` is the newest. Scene fields:
// characterActor, failPanel, winPanel, checkPointPanel, lavaDeathParticle.
// Read by QA: isGameFailed, ogSpeed.

#include "engine/character/character_actor.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/static_state.hpp"
#include "level/level_point.hpp"

namespace parkour {

class CheckPointPanel;
class FailPanel;
class WinPanel;

class LevelManager : public engine::Component {
public:
    static constexpr double kFailPanelDelay = 0.5;   // real seconds from death to fail panel
    static constexpr double kSpeedRestoreDelay = 2;  // real seconds from respawn to full speed
    static inline engine::Handle<LevelManager> instance;

    engine::Handle<engine::CharacterActor> characterActor;
    engine::Handle<parkour::FailPanel> failPanel;
    engine::Handle<parkour::WinPanel> winPanel;
    engine::Handle<parkour::CheckPointPanel> checkPointPanel;
    engine::Handle<engine::GameObject> lavaDeathParticle;
    bool isGameFailed = false;
    float ogSpeed = 0;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void PlayerDead();
    // Respawns at the current checkpoint, or at the level's start before any.
    void StartFromLastCheckPoint();
    // Skips one checkpoint forwards and respawns there (the skip of the fail
    // panel); skipping onto the finish wins the level.
    void StartFromNextCheckPoint();
    void GameWon();
    // Starts the routine that queues the checkpoint panel.
    void CheckPointPanel();
    // Shows the lava death effect where it stands in the level.
    void lavaParticle();

    void Respawn(const LevelPoint& point);

    // Whether the death happened in the current physics step: the lava's own
    // death call and the player's lava contact arrive in the same step in
    // either order, and both belong to the one death.
    bool DiedThisStep() const;

private:
    engine::Routine CheckPointRoutine();
    void setSpeedLimit(float limit);
    void warn(const std::string& what) const;

    long long deathStep_ = -1;
    PARKOUR_STATICS(LevelManager, instance);
};

}  // namespace parkour
