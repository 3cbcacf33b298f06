/*
 * Turns an authored model path into a shared model and back into its scene JSON. Parsing a field
 * goes through loadModelAsset, which asks the asset cache first and stores whatever it built, so a
 * broken model is shared under its path just like a good one.
 */
#include "engine/render_model/model_asset.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/json_text.hpp"
#include "engine/model/gltf_loader.hpp"
#include "engine/scene/scene_assets.hpp"

namespace engine {

ModelRef loadModelAsset(SceneAssets& assets, std::string_view authored) {
    if (auto cached = assets.cachedAsset<const Model>("model", authored)) return cached;
    const std::string display = assets.displayName(authored);
    std::shared_ptr<Model> model;
    if (auto file = assets.resolve(authored); !file) {
        model = std::make_shared<Model>();
        model->source = display;
        model->problems.push_back(file.error().message);
    } else {
        model = loadModelFile(file.value(), display, assets.dataRoot());
    }
    // Set on a broken model too, so dump writes the authored reference back even when the file
    // could not be resolved. It has to happen before the model is handed to the cache and shared.
    model->path = SceneAssets::normalize(authored);
    ModelRef shared = model;
    assets.storeAsset("model", authored, shared);
    return shared;
}

Status FieldCodec<ModelRef>::parse(const nlohmann::json& j, ModelRef& out, ParseContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return Status::success();
    }
    if (!j.is_string()) return Error{"expected a model file (.gltf or .glb) or null, got " + describeJson(j)};
    out = loadModelAsset(ctx.assets, j.get<std::string>());
    return Status::success();
}

ojson FieldCodec<ModelRef>::dump(const ModelRef& v, const TypeRegistry&) {
    if (!v) return nullptr;
    return v->path.empty() ? ojson(v->source) : ojson(v->path);
}

}  // namespace engine
