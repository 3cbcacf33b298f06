#pragma once
namespace engine {
class TypeRegistry;
}
namespace parkour {
// Registers the waypoint graph, its nodes, the agents, their looks and the spawner.
void registerOpponentTypes(engine::TypeRegistry& types);
}  // namespace parkour
