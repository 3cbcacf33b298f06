#pragma once
// The scene loader the game uses: scene files are JSON (docs/scenes.md),
// component types come from the world's type registry, paths are relative to
// the registry's data root.

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/scene_manager.hpp"

namespace engine {

class TypeRegistry;

class JsonSceneLoader final : public SceneLoader {
public:
    explicit JsonSceneLoader(TypeRegistry& types) : types_(types) {}

    Result<std::shared_ptr<const SceneDocument>> read(const SceneInfo& info) override;
    Result<std::vector<GameObject*>> build(Runtime& world, const SceneDocument& doc, SceneId scene) override;

private:
    TypeRegistry& types_;
};

// Points the world's scene layer at `dataRoot`, installs a JsonSceneLoader and
// reads the build list (`buildList` is relative to the data root).
Status useJsonScenes(Runtime& world, const std::filesystem::path& dataRoot,
                     std::string_view buildList = "scenes/build.json");

}  // namespace engine
