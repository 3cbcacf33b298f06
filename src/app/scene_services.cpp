#include "app/scene_services.hpp"

#include "engine/animation/register_animation.hpp"
#include "engine/audio/register_audio.hpp"
#include "engine/render_model/register_render_model.hpp"
#include "engine/scene/engine_types.hpp"
#include "engine/scene/json_scene_loader.hpp"
#include "engine/scene/scene_dump.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/ui/register_ui.hpp"
#include "engine/world/world.hpp"

#if PARKOUR_HAVE_GAME
#include "opponents/register_opponents.hpp"
#include "shell/register_shell.hpp"
#endif

namespace parkour::app {

void registerAllTypes(engine::World& world) {
    engine::registerEngineTypes(world.types());
    engine::registerUiTypes(world.types());
    engine::registerAnimationTypes(world.types());
    engine::registerRenderModelTypes(world.types());
    engine::registerAudioTypes(world.types());
#if PARKOUR_HAVE_GAME
    parkour::registerOpponentTypes(world.types());
    parkour::registerShellTypes(world.types());
#endif
}

engine::Status installSceneLoading(engine::World& world, const std::filesystem::path& dataRoot) {
    return engine::useJsonScenes(world, dataRoot);
}

engine::ojson sceneSnapshot(engine::World& world) { return engine::dumpScene(world); }

}  // namespace parkour::app
