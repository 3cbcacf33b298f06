#include "engine/render_model/particle_effect.hpp"

#include "engine/world/world.hpp"

namespace engine {

void ParticleEffect::Play() {
    playing_ = true;
    time_ = 0;
}

void ParticleEffect::Stop() { playing_ = false; }

void ParticleEffect::onEnable() {
    if (playOnAwake) Play();
}

void ParticleEffect::update() {
    if (!playing_) return;
    time_ += static_cast<float>(world().time().deltaTime());
    if (!loop && time_ >= duration) playing_ = false;
}

}  // namespace engine
