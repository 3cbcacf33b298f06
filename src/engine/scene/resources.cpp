/*
 * Looks up a template by name in the resources folder. A refused name or a missing file gives an
 * empty optional, while a file that is there but fails to read as a template gives an error.
 */
#include "engine/scene/resources.hpp"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/scene/scene_assets.hpp"
#include "engine/scene/scene_reader.hpp"
#include "engine/scene/type_registry.hpp"

namespace engine {

Result<std::optional<TemplateRef>> loadResourceTemplate(Runtime& world, std::string_view name) {
    // Names stay inside the folder: no absolute path, no step up.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos)
        return std::optional<TemplateRef>{};
    TypeRegistry& types = TypeRegistry::of(world);
    // Callers leave out folder and extension: "ui/panel" becomes "ui/panel.json" below
    // kResourcesFolder.
    const std::string authored = std::string(kResourcesFolder) + "/" + std::string(name) + ".json";
    auto file = types.assets().resolve(authored);
    if (!file) return std::optional<TemplateRef>{};
    // With the error code, a failed file query counts as not found instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file.value(), ec)) return std::optional<TemplateRef>{};
    auto doc = readTemplateFile(types, authored);
    if (!doc) return doc.error();
    return std::optional<TemplateRef>{TemplateRef{authored, doc.value()}};
}

}  // namespace engine
