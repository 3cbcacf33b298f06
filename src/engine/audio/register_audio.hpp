#pragma once
namespace engine {
class TypeRegistry;
// Registers "AudioSource" with its scene fields and methods.
void registerAudioTypes(TypeRegistry& types);
}  // namespace engine
