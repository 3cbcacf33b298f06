#pragma once
// A world with waypoint graphs and agents built in code: each agent has one
// look (animator on the four agent parameters, renderer with a "_Color"
// material) so the legs, the parameters and the fade can all be watched.

#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/render_model/renderer.hpp"
#include "opponents/ai_character_skin.hpp"
#include "opponents/opponent_world.hpp"
#include "opponents/waypoint_agent.hpp"
#include "opponents/waypoint_manager.hpp"

namespace parkour::test {

inline engine::AnimatorControllerRef agentController() {
    return controllerFrom(R"({"name": "Agent",
        "parameters": [{"name": "IsJumping", "type": "bool"}, {"name": "IsClimbing", "type": "bool"},
                       {"name": "WalkSpeed", "type": "float"}, {"name": "Dead", "type": "bool"}],
        "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})",
                          "agent controller");
}

struct Leg {
    glm::vec3 position;
    MovementType type = MovementType::None;
    bool die = false;
};

struct AgentWorld : OpponentWorld {
    WaypointManager* graph(const std::vector<Leg>& legs, const std::string& name = "Path") {
        engine::GameObject* g = w.createObject(name);
        auto* m = g->addComponent<WaypointManager>();
        for (std::size_t i = 0; i < legs.size(); ++i) {
            engine::GameObject* n = w.createObject("N" + std::to_string(i), g);
            n->transform().setPosition(legs[i].position);
            auto* node = n->addComponent<WaypointNode>();
            node->movementType = legs[i].type;
            node->die = legs[i].die;
            m->waypointNodes.emplace_back(node);
        }
        return m;
    }

    // An agent at `at` on `g` (registered there), with one look unless told otherwise.
    WaypointAgent* agent(glm::vec3 at, WaypointManager* g, bool withLook = true, bool withColor = true) {
        engine::GameObject* o = w.createObject("Agent");
        o->transform().setPosition(at);
        // Fields are set before the agent wakes, as a template copy has them.
        o->setActive(false);
        auto* a = o->addComponent<WaypointAgent>();
        if (withLook) {
            engine::GameObject* look = w.createObject("Look", o);
            look->setActive(false);
            auto* anim = look->addComponent<engine::Animator>();
            anim->setController(agentController());
            auto* r = look->addComponent<engine::Renderer>();
            r->sharedMaterial = std::make_shared<engine::Material>();
            if (withColor) r->sharedMaterial->setColor("_Color", engine::Color{0.2f, 0.4f, 0.6f, 0.3f});
            auto* skin = look->addComponent<AiCharacterSkin>();
            skin->animator = anim;
            skin->renderer = r;
            a->aiCharacterSkin.emplace_back(skin);
        }
        a->SetWaypointManager(g);
        o->setActive(true);
        if (g) g->AddEntity(o);
        return a;
    }
};

}  // namespace parkour::test
