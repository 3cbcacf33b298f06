#pragma once
// Sits on a child of the character: picks the movement state the actor runs.
// The current state is the first enabled CharacterState on its object.

#include "engine/character/character_state.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {

class CharacterStateController final : public Component {
public:
    CharacterState* currentState() const;
    template <class T>
    T* getState() const {
        return gameObject().getComponent<T>();
    }
};

}  // namespace engine
