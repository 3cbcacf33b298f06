#pragma once
// A particle effect (sparks, explosions, the checkpoint burst, lava). Play
// starts it, it stops emitting by itself after `duration` seconds of game
// time unless it loops, Stop ends the emission at once; particles already out
// live their lifetime. The particles themselves are a pure function of the
// time since Play: particle k leaves at k / rateOverTime (the burst ones at
// 0) in a direction hashed from k and `seed`, so the same effect at the same
// age looks the same in every run and nothing is stored per particle.
//
// Scene fields: "duration", "loop", "playOnAwake", "rateOverTime" (particles a
// second), "burst" (particles at Play), "startLifetime", "startSpeed",
// "startSize" (world units across), "endScale" (its size at the end of its
// life, times startSize), "startColor", "endColor" (the colour at the end of
// a particle's life; the two are blended), "gravity" (units/s² down),
// "spin" (degrees a second; each particle starts at its own angle),
// "maxParticles", "seed"; and how it is drawn: "sprite" (a PNG tinted by the
// particle's colour; none: a plain square), "blend" (Alpha, or Additive for
// light: fire, sparks, glows).

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/sprite.hpp"

namespace engine {

struct Particle {
    glm::vec3 position;  // world space
    float size;
    Color color;
    float rotation = 0;  // radians, about the view direction
};

enum class ParticleBlend { Alpha, Additive };

class ParticleEffect : public Component {
public:
    float duration = 1;  // seconds
    bool loop = false;
    bool playOnAwake = true;
    float rateOverTime = 20;
    int burst = 0;
    float startLifetime = 1;
    float startSpeed = 2;
    float startSize = 0.2f;
    float endScale = 1;
    Color startColor = Color::white();
    Color endColor = {1, 1, 1, 0};
    float gravity = 0;
    float spin = 0;  // degrees a second
    int maxParticles = 500;
    int seed = 0;
    SpriteRef sprite;
    ParticleBlend blend = ParticleBlend::Alpha;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }  // seconds of emission since Play
    // Whether any particle is out: emitting, or the last ones still alive.
    bool isAlive() const;
    // Appends the particles out now (at most maxParticles, the newest kept),
    // leaving from the object's current position.
    void particles(std::vector<Particle>& out) const;

    void onEnable() override;
    void update() override;

private:
    bool playing_ = false;
    bool played_ = false;
    float time_ = 0;  // emission time
    float age_ = 0;   // since Play, while particles live
};

}  // namespace engine
