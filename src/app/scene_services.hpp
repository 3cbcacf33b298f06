#pragma once
// The app's one meeting point with the scene layer and the game: which
// component types a world knows, how it reads scenes and the build list, and
// the scene snapshot for dumps. Kept in one place so the runner's logic does
// not care how those layers spell their entry points.

#include <filesystem>

#include "engine/core/journal.hpp"
#include "engine/core/result.hpp"

namespace engine {
class StaticCalls;
class TypeRegistry;
class World;
}  // namespace engine

namespace parkour::app {

// The engine's, the UI's and the game's component types, into world.types()
// or a registry of its own (checks and listings before any world exists).
void registerAllTypes(engine::World& world);
void registerAllTypes(engine::TypeRegistry& types);
// The game's static operations a scenario may call by name, each game
// folder's own (gameStaticCalls() in static_calls.hpp holds them all).
void registerAllStaticCalls(engine::StaticCalls& calls);

// What the game creates before its first scene (the dialog bridge).
void bootstrapGame(engine::World& world);

// Points the world's scene assets at `dataRoot`, installs the JSON scene
// loader and reads the build list (dataRoot/scenes/build.json). An Error
// names the file.
engine::Status installSceneLoading(engine::World& world, const std::filesystem::path& dataRoot);

// Every object of the loaded scenes with its components' fields.
engine::ojson sceneSnapshot(engine::World& world);

}  // namespace parkour::app
