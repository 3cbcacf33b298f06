#pragma once
// The scene field form of a material: a material file under the data root
// ("materials/agent_blue.json"), the material inline as an object, or null.
// Every renderer of a world that names one file shares the one material read
// from it (the asset); Renderer::material() gives a renderer its own copy.

#include "engine/render_model/material.hpp"
#include "engine/scene/field_codec.hpp"

namespace engine {

template <>
struct FieldCodec<MaterialRef> : PlainCodec<MaterialRef> {
    static Status parse(const nlohmann::json& j, MaterialRef& out, ParseContext& ctx);
    static ojson dump(const MaterialRef& v, const TypeRegistry& types);
};

}  // namespace engine
