/*
 * Publishes the character components to the type registry under text names, with their tunable
 * fields, allowed ranges and callable methods. Methods that take a vector get it as JSON, which
 * one shared helper checks and converts before the component is touched. A bad argument therefore
 * comes back as an error and leaves the character as it was.
 */
#include "engine/character/register_character.hpp"

#include <cmath>
#include <string>

#include "engine/character/character_actor.hpp"
#include "engine/character/character_body.hpp"
#include "engine/character/character_state_controller.hpp"
#include "engine/character/floating_joystick.hpp"
#include "engine/character/normal_movement.hpp"
#include "engine/scene/type_registry.hpp"

namespace engine {

namespace {

// [[x, y, z]] from a scenario or event call.
Result<glm::vec3> vec3Argument(const nlohmann::json& args) {
    // The outer array is the argument list, the inner one the vector: [[1, 2, 3]] passes, [1, 2,
    // 3] is refused as three arguments. Sizes are tested before indexing, since indexing a const
    // JSON array past its end is undefined.
    if (!args.is_array() || args.size() != 1 || !args[0].is_array() || args[0].size() != 3)
        return Error{"expected one argument [x, y, z]"};
    glm::vec3 v;
    for (int i = 0; i < 3; ++i) {
        const auto& n = args[0][static_cast<std::size_t>(i)];
        // The type test must come first: get<double>() throws on a string or null.
        if (!n.is_number() || !std::isfinite(n.get<double>())) return Error{"expected finite numbers in [x, y, z]"};
        v[i] = n.get<float>();
    }
    return v;
}

}  // namespace

void registerCharacterTypes(TypeRegistry& types) {
    // Each range applies to the field named just before it, so keep the pairs together when
    // inserting a field.
    types.component<CharacterActor>("CharacterActor")
        .field("joystick", &CharacterActor::joystick)
        .field("movementReference", &CharacterActor::movementReference)
        .field("rotateTowardsMovement", &CharacterActor::rotateTowardsMovement)
        .field("slopeLimit", &CharacterActor::slopeLimit)
        .range(0, 90)
        .field("groundProbe", &CharacterActor::groundProbe)
        .range(0, 10)
        .field("jumpBuffer", &CharacterActor::jumpBuffer)
        .range(0, 1)
        .readOnly("grounded", &CharacterActor::isGrounded)
        .readOnly("velocity", &CharacterActor::velocity)
        .method("Jump", &CharacterActor::jump)
        .method("Teleport", [](CharacterActor& a, const nlohmann::json& args) -> Status {
            // A lambda also settles which teleport overload runs: the one that takes a position
            // alone.
            auto v = vec3Argument(args);
            if (!v) return v.error();
            a.teleport(v.value());
            return {};
        })
        .method("SetForward", [](CharacterActor& a, const nlohmann::json& args) -> Status {
            auto v = vec3Argument(args);
            if (!v) return v.error();
            a.setForward(v.value());
            return {};
        });
    // Both minimums lie above zero, which keeps a capsule without width or a body without mass out
    // of range.
    types.component<CharacterBody>("CharacterBody")
        .field("bodySize", &CharacterBody::bodySize)
        .range(0.01, 1000)
        .field("mass", &CharacterBody::mass)
        .range(1e-4, 1e9);
    types.component<CharacterStateController>("CharacterStateController");
    // Abstract, as velocityFor() is pure virtual; concrete states name it as their base, as
    // NormalMovement does below.
    types.component<CharacterState>("CharacterState");
    types.component<NormalMovement>("NormalMovement")
        .base<CharacterState>()
        .field("baseSpeedLimit", &NormalMovement::baseSpeedLimit)
        .range(0, 1e6)
        .field("acceleration", &NormalMovement::acceleration)
        .range(0, 1e6)
        .field("airAcceleration", &NormalMovement::airAcceleration)
        .range(0, 1e6)
        .field("gravity", &NormalMovement::gravity)
        .range(0, 1e6)
        .field("jumpSpeed", &NormalMovement::jumpSpeed)
        .range(0, 1e6)
        .method("SetPlanarSpeedLimit", &NormalMovement::setPlanarSpeedLimit);
    types.component<FloatingJoystick>("FloatingJoystick")
        .field("deadZone", &FloatingJoystick::deadZone)
        .range(0, 1)
        .field("background", &FloatingJoystick::background)
        .field("handle", &FloatingJoystick::handle)
        .field("handleRange", &FloatingJoystick::handleRange)
        .range(0, 4)
        .method("Reset", &FloatingJoystick::reset);
}

}  // namespace engine
