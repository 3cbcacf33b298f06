#pragma once

namespace engine {

// How Rigidbody::addForce reads its vector.
enum class ForceMode {
    Force,           // newtons, spread over the next step: dv = F / m * dt
    Acceleration,    // units/s², spread over the next step, mass ignored: dv = a * dt
    Impulse,         // newton-seconds, at once: dv = I / m
    VelocityChange,  // units/s, at once, mass ignored: dv = v
};

}  // namespace engine
