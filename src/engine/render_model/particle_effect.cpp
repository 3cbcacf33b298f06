/*
 * Runs an effect on two clocks and rebuilds its particles from them on request. Play zeroes both,
 * and update advances them together while emitting; after that only the age runs on, until the
 * last particle's lifetime is over. particles takes births from the emission clock and motion from
 * the age without changing either, so it can be called repeatedly in a frame.
 */
#include "engine/render_model/particle_effect.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/hash_mix.hpp"
#include "engine/core/transform.hpp"
#include "engine/world/world.hpp"

namespace engine {

namespace {

// A direction on the upper half sphere, spread evenly, for particle `k`.
glm::vec3 direction(std::uint32_t k, std::uint32_t seed) {
    const std::uint32_t h = hashMix(k * 0x9e3779b9U ^ hashMix(seed + 0x632be5abU));
    // A uniform height gives equal areas of the sphere equal chances; a uniform angle of elevation
    // would crowd the pole. The horizontal part completes a unit vector: 0.6 up leaves 0.8 across.
    const float up = hashUnit(h), turn = hashUnit(hashMix(h)) * 6.2831853f;
    const float across = std::sqrt(std::max(0.0f, 1.0f - up * up));
    return {across * std::cos(turn), up, across * std::sin(turn)};
}

Color blendColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void ParticleEffect::Play() {
    playing_ = played_ = true;
    time_ = age_ = 0;
}

void ParticleEffect::Stop() { playing_ = false; }

// The gap between the clocks is the time since emission ended. With a duration of 2 and a lifetime
// of 1, the effect lives until age 3.
bool ParticleEffect::isAlive() const { return playing_ || (played_ && age_ - time_ < startLifetime); }

void ParticleEffect::onEnable() {
    if (playOnAwake) Play();
}

void ParticleEffect::update() {
    if (!isAlive()) return;
    const auto dt = static_cast<float>(world().time().deltaTime());
    age_ += dt;
    if (!playing_) return;
    time_ += dt;
    if (!loop && time_ >= duration) {
        // Cut back to the duration so that a long frame adds no births past the end.
        time_ = duration;
        playing_ = false;
    }
}

void ParticleEffect::particles(std::vector<Particle>& out) const {
    if (!isAlive() || startLifetime <= 0 || maxParticles <= 0) return;
    const glm::vec3 origin = transform().position();
    const auto useed = static_cast<std::uint32_t>(seed);
    auto add = [&](std::uint32_t k, float bornAt) {
        const float age = age_ - bornAt;
        if (age < 0 || age >= startLifetime) return;
        const glm::vec3 p = origin + direction(k, useed) * (startSpeed * age) - glm::vec3(0, 0.5f * gravity * age * age, 0);
        const float life = age / startLifetime;
        const float turn = hashUnit(hashMix(k ^ 0x5bd1e995U ^ useed)) * 6.2831853f + glm::radians(spin) * age;
        out.push_back({p, startSize * (1 + (endScale - 1) * life), blendColor(startColor, endColor, life), turn});
    };
    const std::size_t first = out.size();
    const int bursts = std::clamp(burst, 0, maxParticles);
    for (int k = 0; k < bursts; ++k) add(static_cast<std::uint32_t>(k), 0);
    if (rateOverTime > 0) {
        // Only the particles young enough to be alive: those born in (age - lifetime, emission end].
        const double oldest = std::max(0.0, std::ceil((static_cast<double>(age_) - startLifetime) * rateOverTime));
        const double last = std::floor(static_cast<double>(time_) * rateOverTime);
        const double from = std::max(oldest, last - maxParticles + 1);
        // The offset on k gives emitted particles other hash inputs than the burst ones, which
        // count from 0.
        for (double k = from; k <= last; ++k)
            add(static_cast<std::uint32_t>(k) + 0x10000U, static_cast<float>(k / rateOverTime));
    }
    // Burst particles were added first and the rest in order of birth, so cutting from the front
    // drops the oldest. Entries the caller already had in the list are kept.
    if (out.size() - first > static_cast<std::size_t>(maxParticles))
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(first),
                  out.end() - static_cast<std::ptrdiff_t>(maxParticles));
}

}  // namespace engine
