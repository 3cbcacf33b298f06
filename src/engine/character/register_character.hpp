#pragma once

namespace engine {

class TypeRegistry;

// CharacterActor, CharacterBody, the state controller and states, FloatingJoystick.
void registerCharacterTypes(TypeRegistry& types);

}  // namespace engine
