/*
 * Gives the physics tests one world per test, short builders for boxes and balls, and a log of
 * contact callbacks as text. A test builds its objects, attaches a recorder where it wants to
 * listen, advances the world with frames and then takes the log. The recorders made by record all
 * write to the fixture's one log, so its order is the order in which callbacks arrived across
 * objects.
 */
#pragma once
// A world with physics, and quick ways to put boxes, spheres and bodies in it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/world/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace physics_test {

using namespace engine;

// The length of one physics step in seconds. The frames helper relies on it: a frame of this
// length runs one step, so 50 frames are one second.
inline constexpr double kStep = 0.02;

// Writes every contact callback it gets as "receiver call other".
class Recorder : public Component {
public:
    // Stays null until record sets it; with no log, callbacks are dropped.
    std::vector<std::string>* log = nullptr;
    void onTriggerEnter(const Collider& o) override { note("enter", o.gameObject().name()); }
    void onTriggerStay(const Collider& o) override { note("stay", o.gameObject().name()); }
    void onTriggerExit(const Collider& o) override { note("exit", o.gameObject().name()); }
    void onCollisionEnter(const Collision& c) override { note("hit", c.gameObject->name()); }

private:
    void note(const char* what, const std::string& other) {
        if (log) log->push_back(gameObject().name() + " " + what + " " + other);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    World world;
    // Bound from the world, so it has to be declared after it: members are initialized in order of
    // declaration.
    PhysicsWorld& physics = PhysicsWorld::of(world);
    std::vector<std::string> log;

    // One frame of exactly one physics step.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(kStep);
    }
    GameObject* box(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger = false) {
        GameObject* o = world.createObject(name);
        o->transform().setPosition(pos);
        auto* c = o->addComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        // Called once size and trigger flag are both written, so the collider takes them up
        // together.
        c->refresh();
        return o;
    }
    // A dynamic sphere without gravity, unless asked.
    GameObject* ball(const std::string& name, glm::vec3 pos, float radius = 0.5f, bool gravity = false) {
        GameObject* o = world.createObject(name);
        o->transform().setPosition(pos);
        auto* rb = o->addComponent<Rigidbody>();
        rb->useGravity = gravity;
        o->addComponent<SphereCollider>()->radius = radius;
        return o;
    }
    Recorder* record(GameObject* o) {
        auto* r = o->addComponent<Recorder>();
        r->log = &log;
        return r;
    }
    std::vector<std::string> take() {
        // A moved-from vector has no promised content, so it is cleared. Each call thus returns
        // only what was logged since the one before.
        auto out = std::move(log);
        log.clear();
        return out;
    }
};

}  // namespace physics_test
