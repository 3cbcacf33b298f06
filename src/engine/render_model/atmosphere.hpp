#pragma once
// A scene's sky and distance fog: what a level looks like beyond its course
// (a dusk sky over the rooftops, a hazy day over the site, night over the
// district). The first enabled one in the scene is used; without one the
// camera's background colour fills the sky and nothing is fogged.
//
// The sky is a gradient over the view's directions: `skyHorizon` at the
// horizon, `skyTop` straight up (`skyCurve` < 1 keeps the horizon colour
// low, > 1 spreads it up), `skyBottom` below the horizon, a glow around the
// main light's direction (`sunGlow`, its alpha the strength; `sunSize` the
// glow's width in degrees) and, at night, `stars` (0 none, 1 a clear night).
// Fog blends every lit mesh and effect towards `fogColor` with its distance
// from the camera: nothing before `fogStart` metres, `fogMax` of it from
// `fogEnd` on (linear between).
//
// Scene fields: "sky", "skyTop", "skyHorizon", "skyBottom", "skyCurve",
// "sunGlow", "sunSize", "stars", "fog", "fogColor", "fogStart", "fogEnd",
// "fogMax".

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"

namespace engine {

class Atmosphere : public Component {
public:
    bool sky = true;
    Color skyTop{0.22f, 0.42f, 0.78f, 1};
    Color skyHorizon{0.72f, 0.82f, 0.92f, 1};
    Color skyBottom{0.42f, 0.45f, 0.5f, 1};
    float skyCurve = 0.6f;
    Color sunGlow{1, 0.95f, 0.8f, 0.5f};
    float sunSize = 12;  // degrees
    float stars = 0;

    bool fog = true;
    Color fogColor{0.72f, 0.82f, 0.92f, 1};
    float fogStart = 60;  // metres from the camera
    float fogEnd = 260;
    float fogMax = 0.85f;
};

}  // namespace engine
