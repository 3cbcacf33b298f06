#pragma once
// The touching collider pairs of the last physics step, and the callbacks
// that follow from comparing them with this step's. Keeps its buffers from
// step to step, so a steady step allocates nothing.

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class World;

class ContactPairs {
public:
    struct Contact {
        Collider* a = nullptr;
        Collider* b = nullptr;
        unsigned serialA = 0, serialB = 0;
        Rigidbody* bodyA = nullptr;
        Rigidbody* bodyB = nullptr;
        bool trigger = false;
        glm::vec3 point{0.0f};
        glm::vec3 normalOnA{0.0f};  // from b towards a
        glm::vec3 velocityA{0.0f}, velocityB{0.0f};
    };

    void beginStep() { next_.clear(); }
    void add(const Contact& c);
    // Sorts this step's pairs and works out the callbacks against the last step's.
    void endStep();
    // Calls the callbacks worked out by endStep: trigger exits, enters, stays,
    // then collision enters. A pair whose collider was disabled meanwhile is skipped.
    void deliver(World& world);
    // A collider leaves: exits for its trigger pairs now (or, when a callback
    // disabled it, once the calls under way are done), and it is forgotten.
    void removeCollider(World& world, const Collider& c);

    const std::vector<Contact>& current() const { return current_; }

private:
    std::vector<Contact> current_, next_;
    std::vector<Contact> exits_, enters_, stays_, collisions_;
    std::vector<Contact> lateExits_;
    bool dispatching_ = false;
};

}  // namespace engine
