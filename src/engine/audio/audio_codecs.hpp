#pragma once
// Scene field forms of audio assets:
//   AudioClipRef        "sounds/jump.wav" or null. A missing or unreadable file
//                       is a warning and a silent clip, not a scene error: a
//                       level without one sound still plays.
//   AudioMixerRef       "audio/main_mixer.json" or null.
//   AudioMixerGroupRef  {"mixer": "audio/main_mixer.json", "group": "Sfx"} or null.

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/scene/field_codec.hpp"

namespace engine {

template <>
struct FieldCodec<AudioClipRef> : PlainCodec<AudioClipRef> {
    static Status parse(const nlohmann::json& j, AudioClipRef& out, ParseContext& ctx);
    static ojson dump(const AudioClipRef& v, const TypeRegistry& types);
};

template <>
struct FieldCodec<AudioMixerRef> : PlainCodec<AudioMixerRef> {
    static Status parse(const nlohmann::json& j, AudioMixerRef& out, ParseContext& ctx);
    static ojson dump(const AudioMixerRef& v, const TypeRegistry& types);
};

template <>
struct FieldCodec<AudioMixerGroupRef> : PlainCodec<AudioMixerGroupRef> {
    static Status parse(const nlohmann::json& j, AudioMixerGroupRef& out, ParseContext& ctx);
    static ojson dump(const AudioMixerGroupRef& v, const TypeRegistry& types);
};

}  // namespace engine
