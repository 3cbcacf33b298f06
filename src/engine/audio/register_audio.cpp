/*
 * Translates the audio references in scene JSON to live assets and back, and registers the audio
 * source with its scene fields and callable methods. Each parse treats JSON null as no reference,
 * and looks in the asset cache under the path as written, so scenes that name one file share one
 * object. A clip that cannot be read becomes silence with a warning, while a mixer that cannot be
 * read, or a group it does not have, fails the parse. The group codec builds on the mixer codec,
 * and dump writes back the paths and names that parse stored.
 */
#include "engine/audio/register_audio.hpp"

#include <filesystem>

#include "engine/audio/audio_codecs.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/wav.hpp"
#include "engine/core/json_text.hpp"
#include "engine/core/logger.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/scene/type_registry.hpp"

namespace engine {

Status FieldCodec<AudioClipRef>::parse(const nlohmann::json& j, AudioClipRef& out, ParseContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return Status::success();
    }
    if (!j.is_string()) return Error{"expected a WAV file path or null, got " + describeJson(j)};
    std::string path = j.get<std::string>();
    // A path that leaves the data root is refused outright; only a missing or
    // broken file degrades to silence.
    auto file = ctx.assets.resolve(path);
    if (!file) return file.error();
    // The assignment is the test: a hit hands back the shared clip, and a miss leaves the
    // reference empty until the end of the function fills it.
    if ((out = ctx.assets.cachedAsset<const AudioClip>("sound", path))) return Status::success();
    auto read = readWav(file.value(), ctx.assets.displayName(path));
    AudioClip clip;
    if (read) clip = std::move(read.value());
    else logger().warning("Sound " + read.error().message + "; it plays as silence");
    // Name and path are set even when reading failed, so a silent clip still dumps to the path it
    // came from. For "sounds/jump.wav" the name is "jump".
    clip.path = path;
    clip.name = std::filesystem::path(path).stem().string();
    out = std::make_shared<const AudioClip>(std::move(clip));
    ctx.assets.storeAsset("sound", path, out);
    return Status::success();
}

ojson FieldCodec<AudioClipRef>::dump(const AudioClipRef& v, const TypeRegistry&) {
    return v ? ojson(v->path) : ojson(nullptr);
}

Status FieldCodec<AudioMixerRef>::parse(const nlohmann::json& j, AudioMixerRef& out, ParseContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return Status::success();
    }
    if (!j.is_string()) return Error{"expected a mixer file path or null, got " + describeJson(j)};
    std::string path = j.get<std::string>();
    if ((out = ctx.assets.cachedAsset<const AudioMixerDefinition>("mixer", path))) return Status::success();
    auto file = ctx.assets.resolve(path);
    if (!file) return file.error();
    std::string display = ctx.assets.displayName(path);
    auto doc = readJsonFile(file.value(), display);
    if (!doc) return doc.error();
    auto def = parseAudioMixer(doc.value(), display);
    if (!def) return def.error();
    // The parsed definition is copied so that its source can be set before it is shared as the
    // cached asset. AudioSystem keys live mixers by that source, and dump writes it.
    auto withSource = std::make_shared<AudioMixerDefinition>(*def.value());
    withSource->source = path;
    out = std::move(withSource);
    ctx.assets.storeAsset("mixer", path, out);
    return Status::success();
}

ojson FieldCodec<AudioMixerRef>::dump(const AudioMixerRef& v, const TypeRegistry&) {
    return v ? ojson(v->source) : ojson(nullptr);
}

Status FieldCodec<AudioMixerGroupRef>::parse(const nlohmann::json& j, AudioMixerGroupRef& out, ParseContext& ctx) {
    out = AudioMixerGroupRef{};
    if (j.is_null()) return Status::success();
    if (!j.is_object() || !j.contains("mixer") || !j.contains("group") || j.size() != 2 || !j["group"].is_string())
        return Error{"expected {\"mixer\": file, \"group\": name} or null, got " + describeJson(j)};
    // The error place is extended while the mixer parses and put back only on success, so a
    // failure is reported at ".mixer" rather than at the whole object.
    std::string before = ctx.at;
    ctx.at += ".mixer";
    Status s = FieldCodec<AudioMixerRef>::parse(j["mixer"], out.mixer, ctx);
    if (!s) return s;
    ctx.at = before;
    out.group = j["group"].get<std::string>();
    // The name is resolved to an index here, once, so starting a voice needs no search by name. A
    // null mixer is accepted with any group name: the index stays -1 and the reference tests
    // false.
    out.groupIndex = out.mixer ? out.mixer->groupIndex(out.group) : -1;
    if (out.mixer && out.groupIndex < 0) {
        std::string names;
        for (const auto& g : out.mixer->groups) names += (names.empty() ? "" : ", ") + g.name;
        ctx.at += ".group";
        return Error{"no group \"" + out.group + "\" in mixer " + out.mixer->source + " (groups: " + names + ")"};
    }
    return Status::success();
}

ojson FieldCodec<AudioMixerGroupRef>::dump(const AudioMixerGroupRef& v, const TypeRegistry&) {
    // Without a mixer the group name means nothing, so it is dropped and the whole reference is
    // written as null.
    if (!v.mixer) return nullptr;
    return ojson{{"mixer", v.mixer->source}, {"group", v.group}};
}

void registerAudioTypes(TypeRegistry& types) {
    types.component<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .range(0, 1)
        .field("pitch", &AudioSource::pitch)
        .range(-3, 3)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("output", &AudioSource::output)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop);
}

}  // namespace engine
