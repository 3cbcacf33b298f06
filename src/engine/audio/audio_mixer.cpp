/*
 * Reads mixer definitions, holds the live decibel values and turns them into linear gains. Parsing
 * resolves group and parameter names to indexes, so computing a gain needs no name lookups. A
 * mixer's values run parallel to its definition's parameters, which lets one index serve both. The
 * definition is const once parsed; only the values change, and gains are worked out from them on
 * request.
 */
#include "engine/audio/audio_mixer.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/journal.hpp"
#include "engine/core/logger.hpp"
#include "engine/scene/asset_fields.hpp"

namespace engine {

// The parser relies on -1 in two ways: to accept a new group name and to refuse a parent not yet
// listed.
int AudioMixerDefinition::groupIndex(std::string_view n) const {
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (groups[i].name == n) return static_cast<int>(i);
    return -1;
}

int AudioMixerDefinition::parameterIndex(std::string_view n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i] == n) return static_cast<int>(i);
    return -1;
}

Result<AudioMixerRef> parseAudioMixer(const nlohmann::json& j, const std::string& where) {
    AssetFields f(j, where);
    if (Status s = f.check({"name", "groups"}); !s) return s.error();
    auto def = std::make_shared<AudioMixerDefinition>();
    if (Status s = f.text("name", def->name); !s) return s.error();
    auto groups = f.list("groups");
    if (!groups) return groups.error();
    if (groups.value()->empty()) return f.error("groups", "a mixer needs a master group");
    for (std::size_t i = 0; i < groups.value()->size(); ++i) {
        AssetFields gf((*groups.value())[i], f.at("groups", i));
        if (Status s = gf.check({"name", "parent", "volume"}); !s) return s.error();
        AudioMixerGroup g;
        std::string parent, volume;
        if (Status s = gf.text("name", g.name, true); !s) return s.error();
        if (Status s = gf.text("parent", parent); !s) return s.error();
        if (Status s = gf.text("volume", volume); !s) return s.error();
        if (def->groupIndex(g.name) >= 0) return gf.error("name", "a second group \"" + g.name + "\"");
        if (i == 0 && !parent.empty()) return gf.error("parent", "the first group is the master and has no parent");
        if (i > 0) {
            // Parents come first, which also rules out cycles.
            if (parent.empty()) return gf.error("parent", "missing (only the first group is the master)");
            // The current group is not in the list yet, so naming itself as parent fails too.
            // Every parent index is therefore lower than its child's, which is what makes the walk
            // in groupGain end.
            if ((g.parent = def->groupIndex(parent)) < 0)
                return gf.error("parent", "no group \"" + parent + "\" listed before this one");
        }
        if (!volume.empty()) {
            if (def->parameterIndex(volume) >= 0)
                return gf.error("volume", "parameter \"" + volume + "\" already sets another group");
            // The index is the size before the push: the first volume name gets 0, the second 1,
            // and a group without one keeps -1.
            g.parameter = static_cast<int>(def->parameters.size());
            def->parameters.push_back(volume);
        }
        def->groups.push_back(std::move(g));
    }
    return AudioMixerRef(std::move(def));
}

float decibelsToGain(float db) {
    // Written as a negation so that NaN also gives silence.
    if (!(db > kMinDecibels)) return 0.0f;
    // For example, -20 dB gives 0.1 and 20 dB gives 10, the highest gain possible here.
    return std::pow(10.0f, std::min(db, kMaxDecibels) / 20.0f);
}

// The value count is read from def_ because definition has been moved from by then; def_ must stay
// declared before values_.
AudioMixer::AudioMixer(AudioMixerRef definition, Journal& journal, Logger& logger)
    : def_(std::move(definition)), journal_(journal), logger_(logger), values_(def_->parameters.size(), 0.0f) {}

bool AudioMixer::SetFloat(std::string_view name, float db) {
    int i = def_->parameterIndex(name);
    std::string mixer = def_->name.empty() ? def_->source : def_->name;
    if (i < 0) {
        std::string names;
        for (const auto& p : def_->parameters) names += (names.empty() ? "" : ", ") + p;
        logger_.warning("Audio mixer \"" + mixer + "\": no exposed parameter \"" + std::string(name) +
                        "\" (exposed: " + (names.empty() ? "none" : names) + ")");
        return false;
    }
    // This must come before the clamp, which would let NaN through. Infinities are accepted and
    // clamped to the nearest end.
    if (std::isnan(db)) {
        logger_.warning("Audio mixer \"" + mixer + "\": parameter \"" + std::string(name) + "\" set to NaN, ignored");
        return false;
    }
    db = std::clamp(db, kMinDecibels, kMaxDecibels);
    values_[static_cast<std::size_t>(i)] = db;
    // The journal gets the clamped value, so a request for 50 is recorded as 20. The callback runs
    // last and can already read the new level.
    journal_.record("mixer", {{"param", std::string(name)}, {"db", db}});
    if (onChange_) onChange_();
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& db) const {
    int i = def_->parameterIndex(name);
    // An unknown name leaves db untouched and, unlike in SetFloat, logs nothing.
    if (i < 0) return false;
    db = values_[static_cast<std::size_t>(i)];
    return true;
}

float AudioMixer::groupGain(int group) const {
    float gain = 1.0f;
    // With a group and its parent both at -20 dB the result is 0.1 × 0.1 = 0.01. An index outside
    // the list skips the loop and gives a gain of 1.
    for (int g = group; g >= 0 && g < static_cast<int>(def_->groups.size());
         g = def_->groups[static_cast<std::size_t>(g)].parent) {
        int p = def_->groups[static_cast<std::size_t>(g)].parameter;
        if (p >= 0) gain *= decibelsToGain(values_[static_cast<std::size_t>(p)]);
    }
    return gain;
}

}  // namespace engine
