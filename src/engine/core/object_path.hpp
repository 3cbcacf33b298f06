#pragma once
// The one rule for object paths ("Canvas/WinPanel/Button"): names separated
// by '/', every name non-empty. "", "a//b", "/a" and "a/" name nothing.
// Lookups skip objects whose destruction callbacks have run; among siblings
// of the same name the first in order is taken, and among roots every one of
// that name is tried in turn.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// The names of `path`, or nullopt when the path breaks the rule.
std::optional<std::vector<std::string_view>> splitObjectPath(std::string_view path);

// The object at `path` below `from` (the path does not name `from` itself).
GameObject* findBelow(const GameObject& from, std::string_view path);
// The object at `path` whose first name is one of `roots`.
GameObject* findFromRoots(std::span<GameObject* const> roots, std::string_view path);

}  // namespace engine
