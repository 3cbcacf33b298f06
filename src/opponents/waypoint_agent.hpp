#pragma once
// An opponent that follows a waypoint graph: it walks, jumps and climbs from
// node to node by setting its own position every frame (no physics), drives
// its look's animator through "IsJumping", "IsClimbing", "WalkSpeed" and
// "Dead", and at the end of the path fades its material's "_Color" alpha out
// over 1.5 s, leaves the graph and destroys itself. All timing is game time.
//
// Scene fields: "aiCharacterSkin", "m_waypointManager", "moveSpeed",
// "jumpHeight", "jumpDuration", "rotationSpeed", "climbSpeed",
// "currentWaypointIndex", "animator", "render", "node".

#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "engine/render_model/renderer.hpp"
#include "opponents/ai_character_skin.hpp"
#include "opponents/movement_type.hpp"
#include "opponents/waypoint_manager.hpp"
#include "opponents/waypoint_node.hpp"

namespace parkour {

class WaypointAgent : public engine::Component {
public:
    // A walk or climb ends within this distance of its target.
    static constexpr float kArrivalDistance = 0.1f;
    static constexpr float kFadeSeconds = 1.5f;

    std::vector<engine::Handle<AiCharacterSkin>> aiCharacterSkin;
    engine::Handle<WaypointManager> m_waypointManager;
    float moveSpeed = 3;
    float jumpHeight = 2;
    float jumpDuration = 3;
    float rotationSpeed = 5;
    float climbSpeed = 1;
    int currentWaypointIndex = 0;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::Renderer> render;
    engine::Handle<WaypointNode> node;

    void SetWaypointManager(WaypointManager* waypointManager) { m_waypointManager = waypointManager; }
    void FadeOutAndDisappear();

    // The movement for a leg to `target` from `from`: Walk, Jump or Climb as
    // declared, or chosen from the geometry for None; None for a value that
    // is none of these (the node is skipped).
    static MovementType ChooseMovement(MovementType declared, glm::vec3 from, glm::vec3 target);

    void start() override;
    // However it goes (end of path, a rocket, the scene), the agent leaves its graph.
    void onDestroy() override;

private:
    engine::Routine FollowWaypoints();
    engine::Routine MoveToTarget(glm::vec3 targetPosition);
    engine::Routine JumpToTarget(glm::vec3 targetPosition);
    engine::Routine ClimbLadder(glm::vec3 targetPosition);
    engine::Routine FadeOutCoroutine();

    void Turn(glm::vec3 targetPosition);
    void SetBool(const char* name, bool v);
    void SetFloat(const char* name, float v);
    float delta() const;
    void warnUnreachable();
};

}  // namespace parkour
