// A steady physics frame allocates nothing: bodies at rest in triggers, a
// character running, callbacks delivered. Counted with a replaced global
// operator new (for this test program only).

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/character/character_actor.hpp"
#include "engine/character/character_state_controller.hpp"
#include "engine/character/floating_joystick.hpp"
#include "engine/character/normal_movement.hpp"
#include "physics_fixture.hpp"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

// Every form of plain new and delete goes through malloc and free here, so a
// sanitizer build sees matching pairs.
void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace physics_test {
namespace {

struct CountCalls : Component {
    long long calls = 0;
    void onTriggerEnter(const Collider&) override { ++calls; }
    void onTriggerStay(const Collider&) override { ++calls; }
};

TEST_F(PhysicsTest, ASteadyPhysicsFrameAllocatesNothing) {
    box("Ground", {0, -0.5f, 0}, {200, 1, 200});
    for (int i = 0; i < 20; ++i) {
        glm::vec3 at(static_cast<float>(i) * 2.0f, 0.5f, 0);
        ball("Ball" + std::to_string(i), at, 0.5f, true);
        box("Zone" + std::to_string(i), at, {1.5f, 1.5f, 1.5f}, true)->addComponent<CountCalls>();
    }
    auto* stick = world.createObject("Stick")->addComponent<FloatingJoystick>();
    GameObject* player = world.createObject("Player");
    player->transform().setPosition({0, 0, -10});
    auto* actor = player->addComponent<CharacterActor>();
    actor->joystick = stick;
    GameObject* states = world.createObject("States", player);
    states->addComponent<CharacterStateController>();
    states->addComponent<NormalMovement>();
    stick->hold({1, 0});
    frames(60);  // everything settled and every buffer at its size

    auto calls = [&] {
        long long n = 0;
        for (auto* c : world.findObjectsOfType<CountCalls>()) n += c->calls;
        return n;
    };
    const long long callsBefore = calls();
    const long long before = allocations.load();
    for (int i = 0; i < 30; ++i) world.frame(kStep);
    const long long allocated = allocations.load() - before;
    EXPECT_EQ(allocated, 0);
    EXPECT_EQ(calls() - callsBefore, 20 * 30) << "every ball stayed in its zone every step";
}

}  // namespace
}  // namespace physics_test
