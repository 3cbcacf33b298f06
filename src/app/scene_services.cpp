/*
 * Joins the engine's registration and scene entry points to the game's, so a caller needs only a
 * world, a type registry or a call table. The world overload of registerAllTypes passes its own
 * registry to the other one, and both fill it the same way. The parts that belong to the game
 * compile only when PARKOUR_HAVE_GAME is set. Without it the registry still gets the engine types,
 * the call table stays as it was and bootstrapGame does nothing.
 */
#include "app/scene_services.hpp"

#include "app/static_calls.hpp"

#include "engine/animation/register_animation.hpp"
#include "engine/audio/register_audio.hpp"
#include "engine/character/register_character.hpp"
#include "engine/physics/register_physics.hpp"
#include "engine/render_model/register_render_model.hpp"
#include "engine/scene/engine_types.hpp"
#include "engine/scene/json_scene_loader.hpp"
#include "engine/scene/scene_dump.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/ui/register_ui.hpp"
#include "engine/world/world.hpp"

#if PARKOUR_HAVE_GAME
#include "ads/policy/ad_constants.hpp"
#include "ads/layer/register_ad_layer.hpp"
#include "ads/policy/register_ads.hpp"
#include "analytics/register_analytics.hpp"
#include "level/register_level.hpp"
#include "menu/register_main_menu.hpp"
#include "menu/register_menu.hpp"
#include "opponents/register_opponents.hpp"
#include "platform/dialogs/rating/register_rating.hpp"
#include "platform/orvo_notification_permission.hpp"
#include "platform/register_platform.hpp"
#include "shell/register_shell.hpp"
#include "ui/panels/screens/register_panels.hpp"
#endif

namespace parkour::app {

void registerAllTypes(engine::World& world) { registerAllTypes(world.types()); }

void registerAllTypes(engine::TypeRegistry& types) {
    engine::registerEngineTypes(types);
    engine::registerUiTypes(types);
    engine::registerAnimationTypes(types);
    engine::registerRenderModelTypes(types);
    engine::registerAudioTypes(types);
    engine::registerPhysicsTypes(types);
    engine::registerCharacterTypes(types);
#if PARKOUR_HAVE_GAME
    parkour::registerOpponentTypes(types);
    parkour::registerShellTypes(types);
    parkour::registerPanelTypes(types);
    parkour::registerMenuTypes(types);
    parkour::registerLevelTypes(types);
    parkour::registerMainMenuTypes(types);
    parkour::registerAdsTypes(types);
    parkour::registerAdLayerTypes(types);
    parkour::registerAnalyticsTypes(types);
    parkour::registerPlatformTypes(types);
    parkour::registerRatingTypes(types);
#endif
}

// Adds to the caller's table and clears nothing. In a build without the game the cast to void just
// keeps the unused parameter from raising a warning.
void registerAllStaticCalls(engine::StaticCalls& calls) {
#if PARKOUR_HAVE_GAME
    parkour::registerShellCalls(calls);
    parkour::registerAdLayerCalls(calls);
#else
    (void)calls;
#endif
}

// The table is built on the first call, and C++ makes that initialisation safe when threads race
// for it. Later calls return the same const object, so the reference stays good until static
// objects are destroyed at exit.
const StaticCalls& gameStaticCalls() {
    static const StaticCalls calls = [] {
        StaticCalls c;
        registerAllStaticCalls(c);
        return c;
    }();
    return calls;
}

// The hook is a static member, so it is shared by the whole process and not tied to this world.
// The lambda captures nothing and cannot outlive anything it uses. It is set before
// bootstrapPlatform, so it is in place for whatever that call starts.
void bootstrapGame(engine::World& world) {
#if PARKOUR_HAVE_GAME
    // The permission request leaves the app for a system dialog; coming back
    // from it must not count as a return that earns an app-open ad.
    parkour::Orvo_NotificationPermission::beforeSystemDialog = [] { parkour::AdConstants::IsAdWasShowing = true; };
    parkour::bootstrapPlatform(world);
#else
    (void)world;
#endif
}

engine::Status installSceneLoading(engine::World& world, const std::filesystem::path& dataRoot) {
    return engine::useJsonScenes(world, dataRoot);
}

engine::ojson sceneSnapshot(engine::World& world) { return engine::dumpScene(world); }

}  // namespace parkour::app
