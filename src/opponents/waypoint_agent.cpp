/*
 * Walks a character along a waypoint graph and removes it at the end. start picks a skin and
 * launches FollowWaypoints, which takes the nodes in index order and awaits one movement routine
 * per node, so only one of them moves the agent at a time. Each routine advances once per frame
 * and returns on arrival. When the nodes run out or the graph is gone, the agent fades and is
 * destroyed.
 */
#include "opponents/waypoint_agent.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/world/world.hpp"
#include "engine/platform/random.hpp"

namespace parkour {

namespace {
constexpr float kPi = 3.14159265358979f;
}

// A declared movement wins; otherwise the offset decides. From the origin, (0.1, 3, 0) is a climb,
// (2, 1, 0) a jump and (2, 0.3, 0) a walk. The ladder test must come first, or its height would
// make it a jump. A drop straight down of more than 0.5 is a jump, as climbing is only chosen
// upward.
MovementType WaypointAgent::ChooseMovement(MovementType declared, glm::vec3 from, glm::vec3 target) {
    switch (declared) {
        case MovementType::Walk:
        case MovementType::Jump:
        case MovementType::Climb: return declared;
        case MovementType::None: break;
        // A number outside the enum gives None, and FollowWaypoints then skips the node.
        default: return MovementType::None;
    }
    // Almost straight above: a ladder.
    if (std::abs(target.x - from.x) < 0.2f && std::abs(target.z - from.z) < 0.2f && target.y > from.y + 0.2f)
        return MovementType::Climb;
    if (std::abs(target.y - from.y) > 0.5f) return MovementType::Jump;
    return MovementType::Walk;
}

float WaypointAgent::delta() const { return static_cast<float>(world().time().deltaTime()); }

void WaypointAgent::SetBool(const char* name, bool v) {
    if (auto* a = animator.get()) a->setBool(name, v);
}

void WaypointAgent::SetFloat(const char* name, float v) {
    if (auto* a = animator.get()) a->setFloat(name, v);
}

void WaypointAgent::warnUnreachable() {
    std::string who = "WaypointAgent on \"" + gameObject().path() + "\": ";
    // Written as a negation so that NaN is reported too.
    if (!(moveSpeed > 0)) world().logger().warning(who + "moveSpeed " + std::to_string(moveSpeed) + " never reaches a walked node");
    if (!(climbSpeed > 0)) world().logger().warning(who + "climbSpeed " + std::to_string(climbSpeed) + " never reaches a climbed node");
}

void WaypointAgent::start() {
    if (!aiCharacterSkin.empty()) {
        // The result is used as an index, so the upper bound has to be exclusive.
        int i = world().random().range(0, static_cast<int>(aiCharacterSkin.size()));
        if (AiCharacterSkin* skin = aiCharacterSkin[static_cast<std::size_t>(i)].get()) {
            skin->gameObject().setActive(true);
            animator = skin->animator;
            render = skin->renderer;
        } else {
            world().logger().warning("WaypointAgent on \"" + gameObject().path() + "\": aiCharacterSkin[" +
                                     std::to_string(i) + "] is missing; the agent keeps its authored animator and renderer");
        }
    }
    warnUnreachable();
    if (m_waypointManager) startRoutine(FollowWaypoints());
}

engine::Routine WaypointAgent::FollowWaypoints() {
    WaypointManager* graph = m_waypointManager.get();
    // An empty graph ends the routine without the fade, so the agent stays where it is.
    if (!graph || graph->nodeCount() == 0) co_return;
    while (true) {
        // Fetched again for every node, because a movement may take many frames and the graph can
        // be destroyed meanwhile.
        graph = m_waypointManager.get();
        // A graph destroyed mid-path ends the path here.
        if (!graph || currentWaypointIndex >= graph->nodeCount()) break;
        node = engine::Handle<WaypointNode>(graph->GetNode(currentWaypointIndex));
        // A missing node is passed over in the same frame; the index still moves on.
        if (WaypointNode* n = node.get()) {
            glm::vec3 target = n->transform().position();
            switch (ChooseMovement(n->movementType, transform().position(), target)) {
                case MovementType::Walk: co_await MoveToTarget(target); break;
                case MovementType::Jump: co_await JumpToTarget(target); break;
                case MovementType::Climb: co_await ClimbLadder(target); break;
                case MovementType::None: break;
            }
        }
        ++currentWaypointIndex;
    }
    FadeOutAndDisappear();
}

void WaypointAgent::Turn(glm::vec3 target) {
    glm::vec3 d = target - transform().position();
    float len = glm::length(d);
    d = len > 0.00001f ? d / len : glm::vec3(0.0f);
    // `d` has unit length here, so this skips targets within about 2 degrees of straight up or
    // down, where the heading would be meaningless.
    if (d.x * d.x + d.z * d.z <= 0.001f) return;
    // glm's quatLookAt looks down -Z; our forward is +Z.
    glm::quat look = glm::quatLookAt(-glm::normalize(glm::vec3(d.x, 0.0f, d.z)), glm::vec3(0, 1, 0));
    // A share of the remaining turn, not a fixed angle: rotationSpeed 5 at 0.02 s turns a tenth of
    // what is left. The clamp keeps a long frame from turning past the target.
    float f = std::clamp(delta() * rotationSpeed, 0.0f, 1.0f);
    transform().setRotation(glm::slerp(transform().rotation(), look, f));
}

engine::Routine WaypointAgent::MoveToTarget(glm::vec3 target) {
    SetBool("IsJumping", false);
    SetBool("IsClimbing", false);
    while (true) {
        glm::vec3 pos = transform().position();
        float distance = glm::distance(pos, target);
        // Tested before the move, which also keeps the division by `distance` below away from
        // zero.
        if (distance <= kArrivalDistance) {
            SetFloat("WalkSpeed", 0);
            co_return;
        }
        float step = moveSpeed * delta();
        // Low frame rates: a step longer than the arrival circle's width that
        // passes the target would carry the agent across it and back for ever;
        // such a step ends on the target. At normal rates steps are shorter
        // than that and move the full length, overshoot included.
        if (step > 2 * kArrivalDistance && step > distance) step = distance;
        transform().setPosition(pos + (target - pos) / distance * step);
        SetFloat("WalkSpeed", moveSpeed);
        Turn(target);
        co_await engine::NextFrame{};
    }
}

engine::Routine WaypointAgent::JumpToTarget(glm::vec3 target) {
    SetBool("IsJumping", true);
    SetFloat("WalkSpeed", 0);
    const glm::vec3 start = transform().position();
    const float duration = jumpDuration;
    // A zero duration runs no update: the jump ends where it began.
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += delta();
        float t = elapsed / duration;
        glm::vec3 p = start + (target - start) * std::clamp(t, 0.0f, 1.0f);
        // The sine adds a hump to the straight line: from height 0 to 2 with jumpHeight 1, halfway
        // is 1 + 1 = 2.
        p.y += jumpHeight * std::sin(t * kPi);  // the unclamped t, as the arc has always been
        transform().setPosition(p);
        Turn(target);
        co_await engine::NextFrame{};
    }
    SetBool("IsJumping", false);
    SetFloat("WalkSpeed", 0);
    // `node` is still the one just jumped to, as FollowWaypoints changes it only after this
    // routine returns.
    WaypointNode* n = node.get();
    SetBool("Dead", n && n->die);
}

engine::Routine WaypointAgent::ClimbLadder(glm::vec3 target) {
    SetBool("IsClimbing", true);
    SetFloat("WalkSpeed", 0);
    while (true) {
        glm::vec3 pos = transform().position();
        if (std::abs(pos.y - target.y) <= kArrivalDistance) {
            SetBool("IsClimbing", false);
            SetFloat("WalkSpeed", 0);
            co_return;
        }
        float maxStep = climbSpeed * delta();
        float dy = target.y - pos.y;
        // Only the height changes, up or down, and x and z stay as they were. The last step lands
        // exactly on the target: with 0.3 left and a maxStep of 0.5 it moves 0.3, so a slow frame
        // can't swing past it.
        pos.y = std::abs(dy) <= maxStep ? target.y : pos.y + (dy > 0 ? maxStep : -maxStep);
        transform().setPosition(pos);
        co_await engine::NextFrame{};
    }
}

void WaypointAgent::FadeOutAndDisappear() {
    if (render) startRoutine(FadeOutCoroutine());
    else world().destroy(&gameObject());
}

engine::Routine WaypointAgent::FadeOutCoroutine() {
    engine::Renderer* r = render.get();
    // Fading works through the material's "_Color"; without that property the agent goes at once.
    if (!r || !r->material().hasProperty("_Color")) {
        world().destroy(&gameObject());
        co_return;
    }
    engine::Color c = r->material().getColor("_Color");
    float elapsed = 0;
    while (elapsed < kFadeSeconds) {
        elapsed += delta();
        // Alpha is computed from elapsed time, so it starts near 1 whatever the material had, and
        // is 0.5 halfway through.
        c.a = 1.0f - std::clamp(elapsed / kFadeSeconds, 0.0f, 1.0f);
        // Through the handle each frame: the renderer may go before the agent does.
        if (auto* rr = render.get()) rr->material().setColor("_Color", c);
        co_await engine::NextFrame{};
    }
    world().destroy(&gameObject());
}

void WaypointAgent::onDestroy() {
    // The graph may have been destroyed before the agent, so the handle is checked first.
    if (auto* graph = m_waypointManager.get()) graph->RemoveEntity(this);
}

}  // namespace parkour
