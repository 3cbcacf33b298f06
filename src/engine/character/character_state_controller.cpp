#include "engine/character/character_state_controller.hpp"

namespace engine {

CharacterState* CharacterStateController::currentState() const {
    for (auto* s : gameObject().getComponents<CharacterState>())
        if (s->enabled()) return s;
    return nullptr;
}

}  // namespace engine
