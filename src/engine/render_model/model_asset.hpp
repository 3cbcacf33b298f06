#pragma once
// Models as scene assets: a glTF file under the data root is read once per
// world and shared by every renderer that names it (SceneAssets keeps it).
// A path that leaves the data root, a missing file or one that is not glTF
// gives a broken model that says why, never an error: the window draws the
// capsule in its place and the renderer warns once (Renderer::awake).

#include <string_view>

#include "engine/model/model.hpp"
#include "engine/scene/field_codec.hpp"

namespace engine {

class SceneAssets;

ModelRef loadModelAsset(SceneAssets& assets, std::string_view authored);

// The scene field form: a path ("models/police.glb") or null.
template <>
struct FieldCodec<ModelRef> : PlainCodec<ModelRef> {
    static Status parse(const nlohmann::json& j, ModelRef& out, ParseContext& ctx);
    static ojson dump(const ModelRef& v, const TypeRegistry& types);
};

}  // namespace engine
