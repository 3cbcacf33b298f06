#include "engine/character/character_state_controller.hpp"

namespace engine {

CharacterState* CharacterStateController::currentState() const {
    // Looked at every physics step: walk the components rather than collect them.
    for (const auto& c : gameObject().components())
        if (auto* s = dynamic_cast<CharacterState*>(c.get()); s && !s->destroyed() && s->enabled()) return s;
    return nullptr;
}

}  // namespace engine
