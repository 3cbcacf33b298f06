#pragma once
namespace engine {
class TypeRegistry;
// Registers "Renderer", "ParticleEffect", "LineRenderer", "Light" and "Camera".
void registerRenderModelTypes(TypeRegistry& types);
}  // namespace engine
