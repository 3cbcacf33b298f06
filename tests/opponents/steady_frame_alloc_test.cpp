// A steady frame of walking agents allocates nothing: the walk routine, the
// animator's parameter writes by name and its state advance all run on what
// the first frames set up. Counted with a replaced global operator new, so
// this test has a program of its own.

#include <atomic>
#include <cstdlib>
#include <new>

#include "agent_fixture.hpp"

namespace {
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace parkour::test {
namespace {

using SteadyFrame = AgentWorld;

TEST_F(SteadyFrame, WalkingAgentsAllocateNothing) {
    auto* g = graph({{{0, 0, 0}, MovementType::Walk}, {{0, 0, 500}, MovementType::Walk}});
    // All on the first node, so the long second leg is what the counted frames see.
    for (int i = 0; i < 200; ++i) agent({0, 0, 0}, g);
    frames(10);
    long long before = allocations.load();
    frames(60);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(g->AgentQuantity(), 200);
    EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace parkour::test
