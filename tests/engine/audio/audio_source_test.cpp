/*
 * Checks how an AudioSource in a running World turns into voices of the AudioSystem, journal
 * entries and calls on an audio output. Tests set the source's fields, start sounds and step
 * frames, then read the result from the voice count, the "sound" journal lines, or an output that
 * records what it is told instead of playing it. Clip lengths and frame counts are chosen
 * together, so a test knows which voices have run out at each check. The last test goes through
 * files instead: it writes WAVs and a mixer to a temporary folder, reads a scene that names them,
 * and checks what is tolerated with a warning and what fails the scene.
 */
#include <map>

#include "audio_fixture.hpp"
#include "engine/audio/audio_codecs.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/register_audio.hpp"
#include "engine/audio/wav.hpp"
#include "engine/scene/scene_builder.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/scene/scene_reader.hpp"
#include "engine/scene/type_registry.hpp"
#include "support/frame.hpp"
#include "support/temp_dir.hpp"
#include "support/warnings.hpp"

namespace engine::test {
namespace {

using test_support::kFrame;

AudioClipRef tone(const char* name, double seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = 8000;
    // The sample count alone sets how long the clip lasts: 0.5 s gives 4000 samples at 8000 per
    // second.
    c->samples.assign(static_cast<std::size_t>(seconds * 8000), 1000);
    return c;
}

// Keeps the linear gain each voice started with and was re-levelled to.
struct RecordingOutput : AudioOutput {
    // Entries are never erased, so the size counts stopped voices too. The map is ordered by id:
    // begin() is the lowest voice id and rbegin() the highest, which the gain test relies on to
    // tell its two voices apart.
    std::map<VoiceId, float> gain;
    std::vector<VoiceId> stopped;
    std::vector<bool> pauses;
    int updates = 0;
    void start(VoiceId id, const AudioClipRef&, float g, float, bool) override { gain[id] = g; }
    void stop(VoiceId id) override { stopped.push_back(id); }
    void setGain(VoiceId id, float g) override { gain[id] = g; }
    void pause(bool paused) override { pauses.push_back(paused); }
    void update() override { ++updates; }
};

struct Sources : AudioWorld {
    // Not owned here: the component belongs to the object made in the world, so the pointer must
    // not be used once a test has destroyed that object.
    AudioSource* src = nullptr;
    void SetUp() override {
        AudioWorld::SetUp();
        src = w.createObject("Sfx")->addComponent<AudioSource>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.frame(kFrame);
    }
};

TEST_F(Sources, OneShotsOverlapPlayRestartsAndEachStartIsJournalled) {
    src->clip = tone("music", 1.0);
    src->PlayOneShot(tone("jump", 0.5));
    src->PlayOneShot(tone("coin", 0.5));
    src->Play();
    src->Play();  // restarts: still one voice of its own
    auto& audio = w.service<AudioSystem>();
    EXPECT_EQ(audio.voiceCount(), 3u);
    EXPECT_EQ(of("sound"), (std::vector<ojson>{{{"clip", "jump"}}, {{"clip", "coin"}}, {{"clip", "music"}}, {{"clip", "music"}}}));
    frames(40);  // 0.67 s: the one-shots are over
    EXPECT_EQ(audio.voiceCount(), 1u);
    EXPECT_TRUE(src->isPlaying());
    // 70 frames in all, about 1.17 s, which outlasts the 1 s clip.
    frames(30);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(Sources, SoundRunsOnRealTimeLoopsPlayOnAndDisablingStopsEverything) {
    src->clip = tone("theme", 0.25);
    src->loop = true;
    src->Play();
    src->PlayOneShot(tone("laser", 2));
    // Stops scaled game time, so only real time can end the one-shot below. 125 frames are about
    // 2.08 s, just past its 2 s and over eight lengths of the 0.25 s loop.
    w.time().setTimeScale(0);
    frames(125);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(w.service<AudioSystem>().voiceCount(), 1u);  // the 2 s one-shot ran out in 2 s of real time
    src->setEnabled(false);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(w.service<AudioSystem>().voiceCount(), 0u);
}

TEST_F(Sources, VolumeMuteAndMixerGroupsMakeTheGainAndMixerChangesRelevel) {
    // The audio system takes ownership on the next line; this raw pointer stays usable only while
    // that output remains installed.
    auto* out = new RecordingOutput;
    w.service<AudioSystem>().setOutput(std::unique_ptr<AudioOutput>(out));
    AudioMixerRef mixer = mainMixer();
    src->output = AudioMixerGroupRef{mixer, "Ui", mixer->groupIndex("Ui")};
    src->volume = 0.5f;
    src->clip = tone("click", 5);
    src->Play();
    AudioMixer& m = w.service<AudioSystem>().mixer(mixer);
    // -6.0206 dB is a factor of 10^(-6.0206/20) = 0.5, and the source's volume of 0.5 brings the
    // gain to 0.25.
    m.SetFloat("SfxVol", -6.0206f);
    EXPECT_NEAR(out->gain.begin()->second, 0.25f, 1e-4f);
    // By the decibel formula -80 would leave a factor of 0.0001; the exact comparison with zero
    // demands real silence at this level.
    m.SetFloat("SfxVol", -80);
    EXPECT_EQ(out->gain.begin()->second, 0.0f);
    src->mute = true;
    // The group is back at full level before the one-shot starts, so its zero gain can only come
    // from the mute.
    m.SetFloat("SfxVol", 0);
    src->PlayOneShot(src->clip);
    EXPECT_EQ(out->gain.rbegin()->second, 0.0f);
    // Both voices play a 5 s clip and cannot have run out by the next frame, so the two recorded
    // stops come from destroying the object.
    w.destroy(&src->gameObject());
    frames(1);
    EXPECT_EQ(out->stopped.size(), 2u);
}

TEST_F(Sources, ANewDeviceTakesOverTheLoopsJournalsTheSameAndPausesWithTheApp) {
    src->clip = tone("theme", 1);
    src->loop = true;
    src->Play();
    src->PlayOneShot(tone("jump", 1));
    auto* out = new RecordingOutput;
    // The pause must come before the new output is installed: the output then gets its first
    // pause(true) from the hand-over, not from the change itself.
    w.setApplicationPaused(true);
    w.service<AudioSystem>().setOutput(std::unique_ptr<AudioOutput>(out));
    w.setApplicationPaused(false);
    EXPECT_EQ(out->gain.size(), 1u) << "the music goes on on the new device; the one-shot does not start again";
    EXPECT_EQ(out->pauses, (std::vector<bool>{true, false})) << "a device set while away starts paused";
    src->PlayOneShot(tone("coin", 1));
    frames(2);
    w.tickServices();  // the driver's tick between frames is not a frame
    EXPECT_EQ(out->updates, 2);
    EXPECT_EQ(of("sound"), (std::vector<ojson>{{{"clip", "theme"}}, {{"clip", "jump"}}, {{"clip", "coin"}}}))
        << "every start is journalled whatever the device, and the hand-over is not a start";
}

TEST(AudioScene, AMissingOrBrokenWavIsAWarningAndPlaysAsSilence) {
    test_support::TempDir dir;
    World w;
    w.makeCurrent();
    w.logger().setStderr(false);
    std::vector<std::string> warnings;
    test_support::collectWarnings(w.logger(), warnings);
    std::vector<std::string> sounds;
    w.journal().setSink([&](const ojson& line) {
        // Other kinds of journal line are dropped, so the list holds just the clip names in
        // starting order.
        if (line["kind"] == "sound") sounds.push_back(line["clip"]);
    });
    registerAudioTypes(w.types());
    // Set before the scene is read, because the clip and mixer paths in it are relative to this
    // root.
    w.types().assets().setDataRoot(dir.path());
    AudioClip good;
    good.samples = {1, 2, 3, 4};
    auto bytes = encodeWav(good);
    test_support::writeFile(dir / "sounds/good.wav", std::string(bytes.begin(), bytes.end()));
    // The RIFF and WAVE tags are in place but no format chunk follows, so the file gets past a
    // missing-file check and fails in decoding.
    test_support::writeFile(dir / "sounds/broken.wav", "RIFF....WAVEjunk");
    test_support::writeFile(dir / "audio/mixer.json", R"({"groups": [{"name": "Master"}, {"name": "Sfx", "parent": "Master", "volume": "SfxVol"}]})");
    auto doc = readSceneJson(w.types(), "level.json", nlohmann::json::parse(R"({"name": "Level", "objects": [
        {"name": "A", "components": [{"type": "AudioSource", "clip": "sounds/good.wav", "playOnAwake": true,
                                      "output": {"mixer": "audio/mixer.json", "group": "Sfx"}}]},
        {"name": "B", "components": [{"type": "AudioSource", "clip": "sounds/broken.wav", "playOnAwake": true}]},
        {"name": "C", "components": [{"type": "AudioSource", "clip": "sounds/gone.wav", "playOnAwake": true}]}]})"));
    ASSERT_TRUE(doc.ok()) << doc.error().message;
    // Activation is what sets off playOnAwake. The unusable clips are still started and journalled
    // under their file names without folder or extension.
    w.activateBuilt(buildScene(w, *doc.value(), w.scenes().activeScene().id));
    EXPECT_EQ(sounds, (std::vector<std::string>{"good", "broken", "gone"}));
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("sounds/broken.wav: no format chunk; it plays as silence"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("sounds/gone.wav: no such file; it plays as silence"), std::string::npos) << warnings[1];
    // The resolved group is written back as the mixer path and group name that the scene held.
    EXPECT_EQ(w.types().readFields(*w.find("A")->getComponent<AudioSource>())["output"],
              (ojson{{"mixer", "audio/mixer.json"}, {"group", "Sfx"}}));

    // A group the mixer does not have, or a path out of the data root, fails the scene.
    struct Bad {
        const char* component;
        const char* message;
    } bad[] = {{R"({"type": "AudioSource", "output": {"mixer": "audio/mixer.json", "group": "Music"}})",
                "no group \"Music\" in mixer audio/mixer.json (groups: Master, Sfx)"},
               {R"({"type": "AudioSource", "clip": "../secret.wav"})", "leaves the data root"},
               {R"({"type": "AudioSource", "clip": "sounds/good.wav\u0000.wav"})", "holds a NUL character"}};
    for (auto b : bad) {
        auto r = readSceneJson(w.types(), "bad.json",
                               nlohmann::json::parse(std::string(R"({"name": "Bad", "objects": [{"name": "X", "components": [)") +
                                                     b.component + "]}]}"));
        ASSERT_FALSE(r.ok()) << b.component;
        EXPECT_NE(r.error().message.find(b.message), std::string::npos) << r.error().message;
    }
}

}  // namespace
}  // namespace engine::test
