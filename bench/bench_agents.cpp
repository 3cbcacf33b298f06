// Per-frame cost of walking waypoint agents (each with its look's animator
// advancing a controller), per agent, for 200, 1,000 and 5,000 agents. The
// lower bound in the same run is a bare loop that moves as many positions
// toward their targets with the same step and turn math and nothing else:
// "ratio" is an agent's cost over that loop's, per position.

#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/animation/animator.hpp"
#include "engine/world/world.hpp"
#include "engine/render_model/renderer.hpp"
#include "opponents/ai_character_skin.hpp"
#include "opponents/waypoint_agent.hpp"
#include "opponents/waypoint_manager.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The single transition fires once WalkSpeed exceeds 0.1, and the layer lists none back from Walk
// to Idle.
engine::AnimatorControllerRef controller() {
    auto r = engine::parseAnimatorController(nlohmann::json::parse(R"({"name": "Agent",
        "parameters": [{"name": "IsJumping", "type": "bool"}, {"name": "IsClimbing", "type": "bool"},
                       {"name": "WalkSpeed", "type": "float"}, {"name": "Dead", "type": "bool"}],
        "clips": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Walk", "length": 0.8, "loop": true}],
        "layers": [{"name": "Base", "default": "Idle", "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk"}],
                    "transitions": [{"from": "Idle", "to": "Walk", "when": [{"parameter": "WalkSpeed", "mode": "Greater", "threshold": 0.1}]}]}]})"),
                                                   "bench");
    return r.value();
}

// N agents on their graph's first nodes, each with a long walk ahead.
struct Crowd {
    engine::World w;
    explicit Crowd(int n) {
        w.logger().setStderr(false);
        auto ctl = controller();
        for (int i = 0; i < n; ++i) {
            // Rows of 100, using integer division: agent 250 starts at (50, 0, 2).
            glm::vec3 at(float(i % 100), 0, float(i / 100));
            engine::GameObject* g = w.createObject("Path");
            auto* graph = g->addComponent<parkour::WaypointManager>();
            // The start node goes in first and the far one second, 100,000 units along +Z; Bare
            // uses the same offset.
            for (glm::vec3 p : {at, at + glm::vec3(0, 0, 100000)}) {
                engine::GameObject* node = w.createObject("N", g);
                node->transform().setPosition(p);
                graph->waypointNodes.emplace_back(node->addComponent<parkour::WaypointNode>());
            }
            engine::GameObject* o = w.createObject("Agent");
            o->transform().setPosition(at);
            // Switched off before its components are added, so the skin and the waypoint manager
            // are set by the time the object is activated below.
            o->setActive(false);
            auto* agent = o->addComponent<parkour::WaypointAgent>();
            engine::GameObject* look = w.createObject("Look", o);
            look->setActive(false);
            auto* anim = look->addComponent<engine::Animator>();
            anim->setController(ctl);
            auto* skin = look->addComponent<parkour::AiCharacterSkin>();
            skin->animator = anim;
            skin->renderer = look->addComponent<engine::Renderer>();
            agent->aiCharacterSkin.emplace_back(skin);
            agent->SetWaypointManager(graph);
            o->setActive(true);
            graph->AddEntity(o);
        }
        for (int i = 0; i < 5; ++i) w.frame(kFrame);  // past the first leg of every agent
    }
};

// The lower bound: the step and the turn on plain arrays.
struct Bare {
    std::vector<glm::vec3> pos, target;
    std::vector<glm::quat> rot;
    explicit Bare(int n) : pos(n), target(n), rot(n, glm::quat(1, 0, 0, 0)) {
        for (int i = 0; i < n; ++i) {
            pos[i] = glm::vec3(float(i % 100), 0, float(i / 100));
            target[i] = pos[i] + glm::vec3(0, 0, 100000);
        }
    }
    // Covers 3 units a second, or 0.05 per 1/60 s frame, so the 100,000 units ahead last about
    // 2,000,000 steps, far more than the 200 timed by hand.
    void step(float dt) {
        for (std::size_t i = 0; i < pos.size(); ++i) {
            glm::vec3 d = target[i] - pos[i];
            float len = glm::length(d);
            // Guards the division by len. At 1/60 s the 0.05 step is also shorter than this 0.1
            // radius, so a position cannot overshoot its target.
            if (len <= 0.1f) continue;
            pos[i] += d / len * (3.0f * dt);
            // Dropping y leaves a turn about the vertical only. quatLookAt points -Z along the
            // direction given, so the negation makes +Z face the target. It needs a horizontal
            // offset, which the +Z targets give.
            glm::quat look = glm::quatLookAt(-glm::normalize(glm::vec3(d.x, 0, d.z)), glm::vec3(0, 1, 0));
            // At 1/60 s this closes about 0.083 of the remaining turn; the cap matters once dt
            // passes 0.2 s, where the fraction would exceed 1.
            rot[i] = glm::slerp(rot[i], look, std::min(1.0f, dt * 5.0f));
        }
        benchmark::DoNotOptimize(pos.data());
        benchmark::DoNotOptimize(rot.data());
    }
};

// Building the crowd falls outside the timed loop. The library's own time comes from that loop,
// while the counters come from two separate 200-frame runs timed by hand, which average both sides
// of the ratio the same way.
void BM_WalkingAgents(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Crowd crowd(n);
    for (auto _ : state) crowd.w.frame(kFrame);
    double agentNs = 0;
    {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 200; ++i) crowd.w.frame(kFrame);
        // Total nanoseconds over frames, then over agents: 100 ms for 200 frames of 1,000 agents
        // gives 500 ns.
        agentNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / 200 / n;
    }
    Bare bare(n);
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 200; ++i) bare.step(float(kFrame));
    double bareNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / 200 / n;
    state.counters["ns_per_agent"] = agentNs;
    state.counters["bare_ns_per_position"] = bareNs;
    state.counters["ratio"] = agentNs / bareNs;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WalkingAgents)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The bare step under the library's own timing, to set beside the hand-timed bare_ns_per_position.
void BM_BareLoop(benchmark::State& state) {
    Bare bare(static_cast<int>(state.range(0)));
    for (auto _ : state) bare.step(float(kFrame));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareLoop)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
