#pragma once
// A material as game code sees it: named colour and float properties.
// Renderers share a material (the asset, possibly shared by many renderers)
// until one asks for its own instance, as engines do: Renderer::material()
// copies the shared one on first use and from then on edits only that copy.
//
// File form (data/materials/*.json, or inline in a scene field):
//   {"name": "AgentBlue", "colors": {"_Color": [0.2, 0.4, 1, 1]}, "floats": {"_Glossiness": 0.5}}
// A material without "_Color" (an unlit texture, say) has no such property:
// code that fades "_Color" checks hasProperty first.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/color.hpp"
#include "engine/core/result.hpp"

namespace engine {

class Material {
public:
    std::string name;
    std::string source;  // the authored file, empty when inline or an instance
    bool instance = false;

    bool hasProperty(std::string_view property) const;
    // An absent property reads as white / 0.
    Color getColor(std::string_view property) const;
    void setColor(std::string_view property, Color c);  // adds the property when absent
    float getFloat(std::string_view property) const;
    void setFloat(std::string_view property, float v);
    // "_Color", the main colour.
    Color color() const { return getColor("_Color"); }
    void setColor(Color c) { setColor("_Color", c); }

    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
};

using MaterialRef = std::shared_ptr<Material>;

Result<MaterialRef> parseMaterial(const nlohmann::json& j, const std::string& where);

}  // namespace engine
