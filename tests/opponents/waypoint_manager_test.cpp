/*
 * Checks how a waypoint graph answers for its nodes and keeps track of its agents. The node tests
 * build a graph from a list of positions, or from plain child objects, and read it back by index,
 * so list order is part of what they hold fixed. The agent tests add and remove entities and
 * compare the count with the list itself, which have to agree even when an agent is destroyed
 * without being removed first.
 */
#include "agent_fixture.hpp"

namespace parkour::test {
namespace {

using GraphQueries = AgentWorld;

TEST_F(GraphQueries, ClosestNodePrefersTheLowerIndexOnATieAndIsMinusOneWhenEmpty) {
    auto* g = graph({{{5, 0, 0}}, {{3, 0, 0}}, {{1, 0, 0}}, {{0, 0, 1}}});
    EXPECT_EQ(g->GetClosestNodeIndex({0, 0, 0}), 2);  // 1 away, as is index 3
    // From x = 4, nodes 0 (x = 5) and 1 (x = 3) are both 1 away, so an equal distance must not
    // replace an earlier find.
    EXPECT_EQ(g->GetClosestNodeIndex({4, 0, 0}), 0);
    EXPECT_EQ(graph({}, "Empty")->GetClosestNodeIndex({0, 0, 0}), -1);
}

TEST_F(GraphQueries, NodePositionOutsideTheListIsTheGraphsOwnPosition) {
    auto* g = graph({{{5, 0, 0}}, {{6, 1, 0}}});
    g->transform().setPosition({-3, 0, 2});  // the children move with it
    // Node 1 was placed at (6, 1, 0) and the graph's move adds (-3, 0, 2), which gives (3, 1, 2).
    EXPECT_EQ(g->GetNodePosition(1), glm::vec3(3, 1, 2));
    // Index 2 is the first one past a two-node list.
    for (int i : {-1, 2, 1000}) {
        EXPECT_EQ(g->GetNodePosition(i), glm::vec3(-3, 0, 2)) << i;
        EXPECT_EQ(g->GetNode(i), nullptr) << i;
    }
}

TEST_F(GraphQueries, SetNodesListsEveryChildInOrderAddingNodesWhereMissing) {
    engine::GameObject* g = w.createObject("Built");
    auto* m = g->addComponent<WaypointManager>();
    engine::GameObject* a = w.createObject("A", g);
    engine::GameObject* b = w.createObject("B", g);
    engine::GameObject* c = w.createObject("C", g);
    auto* existing = b->addComponent<WaypointNode>();
    existing->movementType = MovementType::Jump;
    m->SetNodes();
    ASSERT_EQ(m->nodeCount(), 3);
    EXPECT_EQ(m->GetNode(0), a->getComponent<WaypointNode>());
    EXPECT_EQ(m->GetNode(1), existing);
    EXPECT_EQ(m->GetNode(2)->movementType, MovementType::None);
    EXPECT_EQ(m->GetNode(2), c->getComponent<WaypointNode>());
    m->SetNodes();  // not cleared first
    EXPECT_EQ(m->nodeCount(), 6);
}

TEST_F(GraphQueries, AgentsAreRegisteredOnceAndOnlyWhenTheyAreAgents) {
    auto* g = graph({});
    WaypointAgent* a = agent({0, 0, 0}, nullptr, false);
    g->AddEntity(&a->gameObject());
    g->AddEntity(&a->gameObject());
    g->AddEntity(w.createObject("NotAnAgent"));
    g->AddEntity(nullptr);
    EXPECT_EQ(g->AgentQuantity(), 1);
    g->RemoveEntity(a);
    // Removing an agent that has already gone must not take the count below zero.
    g->RemoveEntity(a);
    EXPECT_EQ(g->AgentQuantity(), 0);
}

// An agent destroyed before its path ends (a rocket, a scene change) leaves the
// list as well as the count, at once, with no add needed to notice.
TEST_F(GraphQueries, ADestroyedAgentLeavesTheListAndTheCountTogether) {
    auto* g = graph({});
    WaypointAgent* a = agent({0, 0, 0}, g, false);
    WaypointAgent* b = agent({1, 0, 0}, g, false);
    g->AddEntity(&a->gameObject());
    g->AddEntity(&b->gameObject());
    w.destroy(&a->gameObject());
    frames(1);
    EXPECT_EQ(g->AgentQuantity(), 1);
    EXPECT_EQ(g->agents.size(), 1u);
    // The remaining agent moves down to index 0, so an index into this list does not stay valid
    // across a destruction.
    EXPECT_EQ(g->agents[0].get(), b);
}

}  // namespace
}  // namespace parkour::test
