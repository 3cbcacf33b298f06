// What one physics step costs with 200 dynamic bodies and 100 triggers: our
// PhysicsWorld (transform sync, Bullet, write-back, contact pairing and the
// trigger and contact callbacks) against bare Bullet stepping the same bodies
// with the same settings. The ratio of the two is our overhead.
//
//   build/bench/bench_physics --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/world/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace {

constexpr int kBodies = 200;
// Twice this must not exceed kBodies, since trigger i sits on body 2i: the last, 99, sits on body
// 198.
constexpr int kTriggers = 100;
constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 200;  // the pile comes to rest before measuring

// The layout both sides build: bodies on a 20 × 10 grid above a ground, every
// other one a sphere, and a trigger box over every other grid cell.
struct Layout {
    // Column i % 20, row i / 20, 1.5 units apart: body 47 is column 7, row 2, at (-4.5, 0.5,
    // -4.5). At y 0.5 a body reaching half a unit down starts on the ground's top at 0.
    static glm::vec3 body(int i) { return {static_cast<float>(i % 20) * 1.5f - 15.0f, 0.5f, static_cast<float>(i / 20) * 1.5f - 7.5f}; }
    static bool sphere(int i) { return i % 2 == 0; }
    // Even cells hold the spheres, so a trigger encloses a sphere. Its 1.2 edge reaches 0.6 from
    // the centre, while the nearest neighbour's surface begins 1.0 away, so in this layout it
    // overlaps no second body.
    static glm::vec3 trigger(int i) { return body(i * 2); }
};

// The triggers share one counter through this pointer, which must be set before the first step
// because the callback dereferences it.
struct CountStays : engine::Component {
    long long* stays = nullptr;
    void onTriggerStay(const engine::Collider&) override { ++*stays; }
};

void BM_PhysicsStepOurs(benchmark::State& state) {
    engine::World world;
    world.logger().setStderr(false);
    engine::PhysicsWorld& physics = engine::PhysicsWorld::of(world);
    engine::GameObject* ground = world.createObject("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<engine::BoxCollider>()->size = {100, 1, 100};
    for (int i = 0; i < kBodies; ++i) {
        engine::GameObject* o = world.createObject("Body");
        o->transform().setPosition(Layout::body(i));
        o->addComponent<engine::Rigidbody>();
        if (Layout::sphere(i))
            o->addComponent<engine::SphereCollider>()->radius = 0.5f;
        else
            o->addComponent<engine::BoxCollider>()->size = glm::vec3(1.0f);
    }
    long long stays = 0;
    for (int i = 0; i < kTriggers; ++i) {
        engine::GameObject* t = world.createObject("Zone");
        t->transform().setPosition(Layout::trigger(i));
        auto* c = t->addComponent<engine::BoxCollider>();
        c->isTrigger = true;
        c->size = glm::vec3(1.2f);
        t->addComponent<CountStays>()->stays = &stays;
    }
    for (int i = 0; i < kSettleSteps; ++i) physics.step(kStep);
    for (auto _ : state) physics.step(kStep);
    // Every trigger holds a body: 100 stays (both sides hear them) per step show the dispatch ran.
    state.counters["stays_per_step"] = static_cast<double>(stays) / static_cast<double>(kSettleSteps + state.iterations());
}
BENCHMARK(BM_PhysicsStepOurs)->Unit(benchmark::kMicrosecond);

// Bullet keeps raw pointers, so the order of declaration matters: the world comes after the
// dispatcher, broadphase, solver and config it uses and is destroyed before them, and the objects
// go before their shapes.
void BM_PhysicsStepBareBullet(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics(&dispatcher, &broadphase, &solver, &config);
    dynamics.setGravity(btVector3(0, -9.81f, 0));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    auto place = [](glm::vec3 p) { return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)); };

    shapes.push_back(std::make_unique<btBoxShape>(btVector3(50, 0.5f, 50)));
    auto ground = std::make_unique<btCollisionObject>();
    ground->setCollisionShape(shapes.back().get());
    ground->setWorldTransform(place({0, -0.5f, 0}));
    ground->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // Group 2, mask 1. Bullet pairs two objects only if each one's mask includes the other's
    // group, so ground and triggers meet the bodies (group 1, mask 3) but not one another.
    dynamics.addCollisionObject(ground.get(), 2, 1);
    objects.push_back(std::move(ground));
    for (int i = 0; i < kBodies; ++i) {
        if (Layout::sphere(i))
            shapes.push_back(std::make_unique<btSphereShape>(0.5f));
        else
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        btVector3 inertia;
        shapes.back()->calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shapes.back().get(), inertia);
        info.m_startWorldTransform = place(Layout::body(i));
        info.m_friction = 0.5f;
        // Bullet scales spin by (1 - damping)^dt each step. This damping, about 0.049, makes that
        // 1 / (1 + 0.05 * 0.02), or 1 / 1.001, for a 0.02 s step. The step length is written out
        // here, so a change to kStep must be repeated in it.
        info.m_angularDamping = 1.0f - static_cast<float>(std::pow(1.0 + 0.05 * 0.02, -1.0 / 0.02));
        auto body = std::make_unique<btRigidBody>(info);
        // Without this, bodies at rest could fall asleep and the measured steps would skip much of
        // their work.
        body->setActivationState(DISABLE_DEACTIVATION);
        dynamics.addRigidBody(body.get(), 1, 3);
        objects.push_back(std::move(body));
    }
    for (int i = 0; i < kTriggers; ++i) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.6f, 0.6f, 0.6f)));
        auto t = std::make_unique<btCollisionObject>();
        t->setCollisionShape(shapes.back().get());
        t->setWorldTransform(place(Layout::trigger(i)));
        // Overlaps with bodies are still found, but the trigger pushes nothing.
        t->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        dynamics.addCollisionObject(t.get(), 2, 1);
        objects.push_back(std::move(t));
    }
    // With zero substeps Bullet takes exactly one step of the given length, with no accumulator or
    // interpolation.
    for (int i = 0; i < kSettleSteps; ++i) dynamics.stepSimulation(kStep, 0, kStep);
    for (auto _ : state) dynamics.stepSimulation(kStep, 0, kStep);
    // The objects are destroyed before the world, so they must leave it first.
    for (auto& o : objects) dynamics.removeCollisionObject(o.get());
}
BENCHMARK(BM_PhysicsStepBareBullet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
