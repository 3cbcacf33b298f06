#pragma once
// Reads scene and template files into checked documents. Nothing in a world
// changes; an error names the file, the object path, the component type and
// the field, e.g.
//   data/scenes/startup.json: object "Canvas/Splash", component "SplashImageFadeSwitcher",
//   field "switchTime": expected a number, got "two"
// The file format is described in docs/scenes.md.

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/result.hpp"
#include "engine/scene/scene_document.hpp"

namespace engine {

class TypeRegistry;

// Objects deeper than this (the roots being 1, templates' objects counted
// where they are placed) are refused.
inline constexpr int kMaxObjectDepth = 64;

// `file` is relative to the data root of the registry's assets.
Result<std::shared_ptr<const SceneDocument>> readSceneFile(TypeRegistry& types, std::string_view file);
// The same for JSON already in hand; `file` is only used to name it.
Result<std::shared_ptr<const SceneDocument>> readSceneJson(TypeRegistry& types, std::string_view file,
                                                           const nlohmann::json& root);
// Templates are read once per registry (per world) and shared afterwards.
Result<std::shared_ptr<const TemplateDocument>> readTemplateFile(TypeRegistry& types, std::string_view file);

}  // namespace engine
