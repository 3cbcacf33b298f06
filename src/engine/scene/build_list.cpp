/*
 * Reads the build list strictly and stops at the first problem, so the caller gets either the full
 * list or one error naming the entry. Every entry is checked for unknown keys, then for both
 * fields, and then its name is compared with those before it. An empty "scenes" array is valid and
 * gives an empty list.
 */
#include "engine/scene/build_list.hpp"

#include <set>

#include "engine/scene/field_codec.hpp"
#include "engine/scene/json_text.hpp"

namespace engine {

Result<std::vector<SceneInfo>> readBuildList(const std::filesystem::path& file) {
    const std::string display = file.generic_string();
    auto j = readSceneJsonFile(file, display);
    if (!j) return j.error();
    const auto& root = j.value();
    if (!root.is_object()) return Error{display + ": expected {\"scenes\": [...]}, got " + describeJson(root)};
    // Checked before "scenes" is looked up, so a misspelt "scene" is reported as an unknown key
    // rather than as a missing list.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "scenes") return Error{display + ": unknown key \"" + it.key() + "\" (a build list has scenes)"};
    auto scenes = root.find("scenes");
    if (scenes == root.end() || !scenes->is_array()) return Error{display + ": \"scenes\" is required (an array)"};
    std::vector<SceneInfo> out;
    std::set<std::string> names;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const auto& e = (*scenes)[i];
        std::string at = display + ": scenes[" + std::to_string(i) + "]";
        if (!e.is_object()) return Error{at + ": expected {\"name\", \"file\"}, got " + describeJson(e)};
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "name" && it.key() != "file")
                return Error{at + ", field \"" + it.key() + "\": unknown key (a scene entry has name and file)"};
        SceneInfo info;
        // Counted from 0, so reordering the file renumbers the scenes.
        info.index = static_cast<int>(i);
        for (const char* key : {"name", "file"}) {
            auto v = e.find(key);
            if (v == e.end()) return Error{at + ", field \"" + key + "\": missing"};
            if (!v->is_string() || v->get<std::string>().empty())
                return Error{at + ", field \"" + key + "\": expected a non-empty string, got " + describeJson(*v)};
        }
        // The loop above has proved both keys present, which matters because operator[] on a const
        // JSON object must not be given an absent key.
        info.name = e["name"].get<std::string>();
        info.file = e["file"].get<std::string>();
        // Names must differ exactly, so "Menu" and "menu" are two scenes; one file may appear
        // under two names.
        if (!names.insert(info.name).second) return Error{at + ", field \"name\": scene \"" + info.name + "\" is listed twice"};
        out.push_back(std::move(info));
    }
    return out;
}

}  // namespace engine
