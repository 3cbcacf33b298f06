/*
 * Makes a renderer's own material on first request; clearing the copy's source means it no longer
 * stands for the file.
 */
#include "engine/render_model/renderer.hpp"

namespace engine {

Material& Renderer::material() {
    if (!own_) {
        own_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        own_->instance = true;
        own_->source.clear();
        own_->name += " (Instance)";
    }
    return *own_;
}

}  // namespace engine
