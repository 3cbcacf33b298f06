// Walking waypoint agents allocate nothing in a steady frame: the walk
// routine, the animator's parameter writes by name and its state advance all
// run on what the first frames set up.

#include "counting_new.hpp"
#include "opponents/agent_fixture.hpp"

namespace parkour::test {
namespace {

using SteadyAgents = AgentWorld;

TEST_F(SteadyAgents, WalkingAgentsAllocateNothing) {
    auto* g = graph({{{0, 0, 0}, MovementType::Walk}, {{0, 0, 500}, MovementType::Walk}});
    // All on the first node, so the long second leg is what the counted frames see.
    for (int i = 0; i < 200; ++i) agent({0, 0, 0}, g);
    frames(10);
    alloc_test::beginCounting();
    frames(60);
    EXPECT_EQ(alloc_test::endCounting(), 0);
    EXPECT_EQ(g->AgentQuantity(), 200);
    EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace parkour::test
