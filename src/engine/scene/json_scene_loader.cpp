/*
 * Connects a world's scene manager to scene files in JSON, with reading into a document kept apart
 * from building objects out of it. useJsonScenes does the setup and must set the data root first,
 * because the build list is resolved against it.
 */
#include "engine/scene/json_scene_loader.hpp"

#include "engine/core/runtime.hpp"
#include "engine/scene/build_list.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/scene/scene_builder.hpp"
#include "engine/scene/scene_reader.hpp"
#include "engine/scene/type_registry.hpp"

namespace engine {

Result<std::shared_ptr<const SceneDocument>> JsonSceneLoader::read(const SceneInfo& info) {
    return readSceneFile(types_, info.file);
}

Result<std::vector<GameObject*>> JsonSceneLoader::build(Runtime& world, const SceneDocument& doc, SceneId scene) {
    return buildScene(world, doc, scene);
}

Status useJsonScenes(Runtime& world, const std::filesystem::path& dataRoot, std::string_view buildList) {
    TypeRegistry& types = TypeRegistry::of(world);
    types.assets().setDataRoot(dataRoot);
    auto file = types.assets().resolve(buildList);
    if (!file) return Error{types.assets().displayName(buildList) + ": " + file.error().message};
    auto list = readBuildList(file.value());
    if (!list) return list.error();
    // Installed only once the build list has been read, so a failure above leaves the previous
    // loader and list in place.
    world.scenes().setLoader(std::make_unique<JsonSceneLoader>(types));
    world.scenes().setBuildList(std::move(list.value()));
    return Status::success();
}

}  // namespace engine
