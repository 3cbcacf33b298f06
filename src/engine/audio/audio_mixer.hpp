#pragma once
// The audio mixer: groups in a tree (every group below "Master"), each with an
// optional exposed volume parameter in decibels. A source routed to a group
// plays at its own volume × the linear gain of its group and of every group
// above it. Game code mutes the effects by setting "SfxVol" to -80 and brings
// them back with 0.
//
// File form (data/audio/*.json):
//   {"name": "Main", "groups": [{"name": "Master"},
//                               {"name": "Sfx", "parent": "Master", "volume": "SfxVol"},
//                               {"name": "Music", "parent": "Master", "volume": "MusicVol"}]}
// Groups are listed parents first; a "volume" names the exposed parameter
// (starting at 0 dB) and may be shared by no other group.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/result.hpp"

namespace engine {

class Journal;
class Logger;

struct AudioMixerGroup {
    std::string name;
    int parent = -1;  // -1 for the master group
    int parameter = -1;  // index into the exposed parameters, -1 for none
};

struct AudioMixerDefinition {
    std::string name;
    std::string source;  // the authored file, empty when inline
    std::vector<AudioMixerGroup> groups;
    std::vector<std::string> parameters;  // exposed, in file order

    int groupIndex(std::string_view name) const;
    int parameterIndex(std::string_view name) const;
};

using AudioMixerRef = std::shared_ptr<const AudioMixerDefinition>;

Result<AudioMixerRef> parseAudioMixer(const nlohmann::json& j, const std::string& where);

// Decibels to a linear gain: -80 dB and below is silence, 0 dB is 1.
float decibelsToGain(float db);
inline constexpr float kMinDecibels = -80.0f;
inline constexpr float kMaxDecibels = 20.0f;

// One mixer's live parameter values (one per world and mixer file).
class AudioMixer {
public:
    AudioMixer(AudioMixerRef definition, Journal& journal, Logger& logger);

    const AudioMixerDefinition& definition() const { return *def_; }
    // Sets an exposed parameter, clamped to -80..20 dB, and records it in the
    // journal ("mixer": param, db). An unknown name or a non-number is a
    // warning naming the mixer and its parameters, and false.
    bool SetFloat(std::string_view name, float db);
    bool GetFloat(std::string_view name, float& db) const;
    // The linear gain of a group with everything above it.
    float groupGain(int group) const;

    // Called after every accepted SetFloat (the audio system re-levels voices).
    void setOnChange(std::function<void()> f) { onChange_ = std::move(f); }

private:
    AudioMixerRef def_;
    Journal& journal_;
    Logger& logger_;
    std::vector<float> values_;
    std::function<void()> onChange_;
};

}  // namespace engine
