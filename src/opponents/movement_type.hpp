#pragma once
namespace parkour {
// How an agent reaches a node; stored per node.
enum class MovementType { None = 0, Walk = 1, Jump = 2, Climb = 3 };
}  // namespace parkour
