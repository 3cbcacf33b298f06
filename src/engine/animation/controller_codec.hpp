#pragma once
// The scene field form of an animator controller: a controller file under the
// data root ("animators/agent.json"), the controller inline as an object, or
// null. A template's copies share the controller it read.

#include "engine/animation/animator_controller.hpp"
#include "engine/scene/field_codec.hpp"

namespace engine {

template <>
struct FieldCodec<AnimatorControllerRef> : PlainCodec<AnimatorControllerRef> {
    static Status parse(const nlohmann::json& j, AnimatorControllerRef& out, ParseContext& ctx);
    static ojson dump(const AnimatorControllerRef& v, const TypeRegistry& types);
};

}  // namespace engine
