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
    // Each scene file is resolved now, so a name that could never load (one
    // that leaves the data root or holds a NUL) fails the start, naming its entry.
    for (const SceneInfo& info : list.value())
        if (auto scene = types.assets().resolve(info.file); !scene)
            return Error{types.assets().displayName(buildList) + ": scenes[" + std::to_string(info.index) +
                         "], field \"file\": " + scene.error().message};
    world.scenes().setLoader(std::make_unique<JsonSceneLoader>(types));
    world.scenes().setBuildList(std::move(list.value()));
    return Status::success();
}

}  // namespace engine
