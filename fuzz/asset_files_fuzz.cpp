// libFuzzer target: the small asset files scenes name (materials, animator
// controllers, audio mixers) and the ad ids file, each read from the same
// JSON text. Each refuses or accepts, never crashes; what it accepts holds
// together (every index a controller or a mixer keeps points inside it), and
// refused ad ids leave every id empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ads/policy/ads_ids.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/core/json_text.hpp"
#include "engine/render_model/material.hpp"

namespace {

bool inRange(int i, std::size_t n) { return i >= 0 && static_cast<std::size_t>(i) < n; }

void checkController(const engine::AnimatorController& c) {
    for (const auto& layer : c.layers) {
        if (!layer.states.empty() && !inRange(layer.defaultState, layer.states.size())) std::abort();
        for (const auto& s : layer.states)
            if (s.clip != -1 && !inRange(s.clip, c.clips.size())) std::abort();
        for (const auto& t : layer.transitions) {
            if (t.from != engine::StateTransition::kAnyState && !inRange(t.from, layer.states.size())) std::abort();
            if (!inRange(t.to, layer.states.size())) std::abort();
            for (const auto& cond : t.conditions)
                if (!inRange(cond.parameter, c.parameters.size())) std::abort();
        }
    }
}

void checkMixer(const engine::AudioMixerDefinition& m) {
    for (std::size_t g = 0; g < m.groups.size(); ++g) {
        const auto& group = m.groups[g];
        if (group.parent != -1 && !inRange(group.parent, m.groups.size())) std::abort();
        if (group.parameter != -1 && !inRange(group.parameter, m.parameters.size())) std::abort();
        // Walking up reaches the master group, never a loop.
        int at = static_cast<int>(g);
        for (std::size_t steps = 0; at != -1; ++steps) {
            if (steps > m.groups.size()) std::abort();
            at = m.groups[static_cast<std::size_t>(at)].parent;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto j = engine::parseJsonText(text, "fuzz.json");
    if (!j) return 0;

    if (auto m = engine::parseMaterial(j.value(), "fuzz.json"); m) {
        engine::Material copy = *m.value();
        copy.setColor(copy.color());
    }
    if (auto c = engine::parseAnimatorController(j.value(), "fuzz.json"); c) checkController(*c.value());
    if (auto m = engine::parseAudioMixer(j.value(), "fuzz.json"); m) checkMixer(*m.value());

    if (!parkour::AdsIds::LoadJson(j.value(), "fuzz.json") &&
        (!parkour::AdsIds::BannerAdUnitId().empty() || !parkour::AdsIds::SDKKey().empty() ||
         !parkour::AdsIds::TenjinKey().empty()))
        std::abort();
    parkour::AdsIds::Clear();
    return 0;
}
