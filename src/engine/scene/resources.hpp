#pragma once
// The game's resources: templates kept under data/resources/ and loaded by
// name at run time, for the few objects code makes without a scene naming
// them ("CoinImage" is data/resources/CoinImage.json). A name may hold folder
// steps ("UI/CoinImage"); it may not leave the resources folder.

#include <optional>
#include <string_view>

#include "engine/core/result.hpp"
#include "engine/scene/template_ref.hpp"

namespace engine {

class Runtime;

inline constexpr std::string_view kResourcesFolder = "resources";

// The template, read once per world; nothing when there is no such resource;
// an Error (naming the file and field) when the file is there but broken.
Result<std::optional<TemplateRef>> loadResourceTemplate(Runtime& world, std::string_view name);

}  // namespace engine
