#pragma once
namespace engine {
class TypeRegistry;
// Registers "Renderer", "ParticleEffect", "LineRenderer", "Light", "Camera" and
// "FollowCamera".
void registerRenderModelTypes(TypeRegistry& types);
}  // namespace engine
