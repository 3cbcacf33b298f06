#include "app/prefs_json.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/float_json.hpp"

namespace parkour::app {

engine::ojson prefsValueJson(const engine::PrefsValue& value) {
    if (auto* i = std::get_if<int>(&value)) return *i;
    if (auto* f = std::get_if<float>(&value)) return engine::floatForJson(*f);
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    return nullptr;
}

engine::ojson prefsValueJson(const engine::PrefsStore& prefs, std::string_view key) {
    // The store reads typed values only; the snapshot is the one typed view of a key.
    for (const auto& [k, v] : prefs.snapshot())
        if (k == key) return prefsValueJson(v);
    return nullptr;
}

engine::ojson prefsSnapshot(const engine::PrefsStore& prefs) {
    engine::ojson out = engine::ojson::object();
    for (const auto& [key, value] : prefs.snapshot()) out[key] = prefsValueJson(value);
    return out;
}

}  // namespace parkour::app
