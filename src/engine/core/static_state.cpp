#include "engine/core/static_state.hpp"

namespace engine {

namespace {

// Built on first use: classes join from static initialisers in any order.
std::vector<StaticMember>& list() {
    static std::vector<StaticMember> members;
    return members;
}

}  // namespace

bool StaticState::join(std::vector<StaticMember> members) {
    for (auto& m : members) list().push_back(std::move(m));
    return true;
}

void StaticState::resetAll() {
    for (const StaticMember& m : list()) m.reset();
}

const std::vector<StaticMember>& StaticState::members() { return list(); }

}  // namespace engine
