#pragma once
// A particle effect (sparks, explosions, the checkpoint burst). Headless only
// its playing state is modelled: Play starts it, it stops by itself after
// `duration` seconds of game time unless it loops, Stop ends it at once.
//
// Scene fields: "duration", "loop", "playOnAwake".

#include "engine/core/component.hpp"

namespace engine {

class ParticleEffect : public Component {
public:
    float duration = 1;  // seconds
    bool loop = false;
    bool playOnAwake = true;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }  // seconds since Play

    void onEnable() override;
    void update() override;

private:
    bool playing_ = false;
    float time_ = 0;
};

}  // namespace engine
