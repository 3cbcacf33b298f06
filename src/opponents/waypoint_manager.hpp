#pragma once
// A waypoint graph: the ordered nodes of one path and the agents registered
// on it. Scene fields: "waypointNodes", "agents".
//
// Before its first frame the graph checks its list once and warns (naming the
// graph) about an empty list, missing node entries and nodes listed twice, so
// an authoring slip shows in the log rather than as an agent that stands still.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "opponents/waypoint_node.hpp"

namespace parkour {

class WaypointAgent;

class WaypointManager : public engine::Component {
public:
    std::vector<engine::Handle<WaypointNode>> waypointNodes;
    std::vector<engine::Handle<WaypointAgent>> agents;

    void AddEntity(engine::GameObject* entity);
    void RemoveEntity(WaypointAgent* entity);
    int AgentQuantity() const;
    WaypointNode* GetNode(int nodeIndex) const;
    glm::vec3 GetNodePosition(int nodeIndex) const;
    int GetClosestNodeIndex(glm::vec3 origin) const;
    void SetNodes();

    int nodeCount() const { return static_cast<int>(waypointNodes.size()); }

    void start() override;
};

}  // namespace parkour
