#pragma once
// `parkour --list-types`: every component type a scene or scenario may name,
// with its fields (type and default) and the methods a `call` step may invoke
// (argument types), plus the game's static classes (SaveData). As text for
// people, or as one JSON document with --json.

#include <functional>
#include <ostream>

#include "engine/core/journal.hpp"

namespace engine {
class TypeRegistry;
}

namespace parkour::app {

// {"types": [{"name", "base", "fields": [{"name", "type", "default"}], "methods": [{"name", "args"}]}],
//  "static": [{"name", "methods": [...]}]}
engine::ojson typeListing(const std::function<void(engine::TypeRegistry&)>& extraTypes = {});
void printTypeListing(std::ostream& out, const engine::ojson& listing, bool asJson);

}  // namespace parkour::app
