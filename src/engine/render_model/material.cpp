/*
 * Looks up and sets a material's properties by name and builds a material from JSON. Colours and
 * floats live in two separate maps, so one name may be present in both. parseMaterial checks the
 * shape of the object first, then fills a new Material through the public setters and returns the
 * first error it meets.
 */
#include "engine/render_model/material.hpp"

#include <nlohmann/json.hpp>

#include "engine/scene/asset_fields.hpp"
#include "engine/scene/field_codec.hpp"

namespace engine {

bool Material::hasProperty(std::string_view p) const { return colors_.count(p) > 0 || floats_.count(p) > 0; }

Color Material::getColor(std::string_view p) const {
    auto it = colors_.find(p);
    return it != colors_.end() ? it->second : Color::white();
}

void Material::setColor(std::string_view p, Color c) {
    // The map compares with std::less<>, so find takes the string_view as it is; a std::string key
    // is built only when the property is new.
    auto it = colors_.find(p);
    if (it != colors_.end()) it->second = c;
    else colors_.emplace(std::string(p), c);
}

float Material::getFloat(std::string_view p) const {
    auto it = floats_.find(p);
    return it != floats_.end() ? it->second : 0.0f;
}

void Material::setFloat(std::string_view p, float v) {
    auto it = floats_.find(p);
    if (it != floats_.end()) it->second = v;
    else floats_.emplace(std::string(p), v);
}

Result<MaterialRef> parseMaterial(const nlohmann::json& j, const std::string& where) {
    AssetFields f(j, where);
    if (Status s = f.check({"name", "colors", "floats"}); !s) return s.error();
    auto m = std::make_shared<Material>();
    if (Status s = f.text("name", m->name); !s) return s.error();
    for (const char* group : {"colors", "floats"}) {
        if (!f.has(group)) continue;
        const auto& props = f[group];
        if (!props.is_object()) return f.error(group, "expected an object of property: value, got " + describeJson(props));
        // The nested reader carries the group in its place, so a bad value is reported as "file:
        // colors._Color: ...".
        AssetFields pf(props, f.at(group));
        for (auto it = props.begin(); it != props.end(); ++it) {
            if (std::string(group) == "colors") {
                Color c;
                if (Status s = pf.color(it.key(), c); !s) return s.error();
                m->setColor(it.key(), c);
            } else {
                float v = 0;
                if (Status s = pf.number(it.key(), v, -1e9f, 1e9f); !s) return s.error();
                m->setFloat(it.key(), v);
            }
        }
    }
    return m;
}

}  // namespace engine
