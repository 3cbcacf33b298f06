/*
 * Holds one path's ordered node list and the agents registered on it, and answers lookups by index
 * or by distance. Entries are handles that may resolve to null, so position and distance lookups
 * go through GetNode, which turns a bad index and a missing entry alike into null. start() only
 * reports problems in the list and changes nothing, so the lookups meet the same gaps at run time.
 */
#include "opponents/waypoint_manager.hpp"

#include <algorithm>
#include <unordered_map>

#include "engine/world/world.hpp"
#include "opponents/waypoint_agent.hpp"

namespace parkour {

void WaypointManager::AddEntity(engine::GameObject* entity) {
    if (!entity) return;
    auto* agent = entity->getComponent<WaypointAgent>();
    if (!agent) return;
    engine::Handle<WaypointAgent> h(agent);
    if (std::find(agents.begin(), agents.end(), h) != agents.end()) return;
    agents.push_back(h);
}

void WaypointManager::RemoveEntity(WaypointAgent* entity) {
    // Without this check a null entity would equal each handle that resolves to null, and the
    // erase below would drop those entries.
    if (!entity) return;
    std::erase_if(agents, [entity](const engine::Handle<WaypointAgent>& a) { return a.get() == entity; });
}

// Agents leave the list when they are destroyed, so the list is the count.
int WaypointManager::AgentQuantity() const { return static_cast<int>(agents.size()); }

WaypointNode* WaypointManager::GetNode(int nodeIndex) const {
    // The range is tested before the cast because -1, the "none" of GetClosestNodeIndex, would
    // become a huge index.
    if (nodeIndex < 0 || nodeIndex >= nodeCount()) return nullptr;
    return waypointNodes[static_cast<std::size_t>(nodeIndex)].get();
}

glm::vec3 WaypointManager::GetNodePosition(int nodeIndex) const {
    WaypointNode* n = GetNode(nodeIndex);
    return n ? n->transform().position() : transform().position();
}

int WaypointManager::GetClosestNodeIndex(glm::vec3 origin) const {
    // -1 also means "nothing found yet", so the first existing node is taken at whatever distance.
    // Distances 5, 3, 3 give index 1.
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < nodeCount(); ++i) {
        WaypointNode* n = GetNode(i);
        if (!n) continue;
        float d = glm::distance(origin, n->transform().position());
        if (best < 0 || d < bestDistance) {  // strict: on a tie the lower index stays
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Appends the children in order after entries already listed; a child without a node component
// gets a default one.
void WaypointManager::SetNodes() {
    for (engine::GameObject* child : gameObject().children()) {
        auto* node = child->getComponent<WaypointNode>();
        if (!node) node = child->addComponent<WaypointNode>();
        waypointNodes.emplace_back(node);
    }
}

void WaypointManager::start() {
    auto& log = world().logger();
    std::string who = "WaypointManager on \"" + gameObject().path() + "\": ";
    if (waypointNodes.empty()) {
        log.warning(who + "waypointNodes is empty; agents on this graph stand still");
        return;
    }
    std::unordered_map<const WaypointNode*, std::size_t> firstAt;
    for (std::size_t i = 0; i < waypointNodes.size(); ++i) {
        WaypointNode* n = waypointNodes[i].get();
        if (!n) {
            log.warning(who + "waypointNodes[" + std::to_string(i) + "] is missing; agents skip it");
            continue;
        }
        // emplace leaves an existing key alone, so `it` keeps the first index: for nodes A, B, A,
        // entry 2 is reported as first seen at 0.
        auto [it, fresh] = firstAt.emplace(n, i);
        if (!fresh)
            log.warning(who + "waypointNodes[" + std::to_string(i) + "] is node \"" + n->gameObject().path() +
                        "\" again (first at " + std::to_string(it->second) + "); agents visit it again and go on");
    }
}

}  // namespace parkour
