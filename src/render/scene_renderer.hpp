#pragma once
// One pass of a frame's drawing. The frame runs its renderers in order (the
// 3D scene first when there is one, then the UI, then overlays); each walks
// the world and draws the component types it knows.

#include <glm/glm.hpp>

namespace engine {
class World;
}

namespace render {

class QuadBatch;
class TextureCache;

struct DrawContext {
    glm::ivec2 size;  // the target in pixels
    QuadBatch& quads;
    TextureCache& textures;
};

class SceneRenderer {
public:
    virtual ~SceneRenderer() = default;
    virtual void draw(engine::World& world, DrawContext& ctx) = 0;
};

}  // namespace render
