// The sound controller: the stored switches applied to the mixer before its
// first frame, every effect through the one effects source, nothing at all
// without a live controller; and the shipped menu and level, whose effects
// and music all load and play.

#include <map>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/scene_services.hpp"
#include "audio_out/mixing_output.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/platform/paths.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/world/world.hpp"
#include "menu/sound_controller.hpp"
#include "support/frame.hpp"

namespace parkour {
namespace {

using engine::ojson;

struct Sound : ::testing::Test {
    engine::World w;
    std::vector<ojson> lines;
    std::vector<std::string> problems;

    void SetUp() override {
        w.makeCurrent();
        w.logger().setStderr(false);
        w.logger().addListener([this](engine::LogLevel l, std::string_view text, bool) {
            if (l != engine::LogLevel::Log) problems.emplace_back(text);
        });
        w.journal().setSink([this](const ojson& l) {
            if (l["kind"] == "sound" || l["kind"] == "mixer") {
                ojson kept = l;
                for (const char* k : {"frame", "t", "rt"}) kept.erase(k);
                lines.push_back(kept);
            }
        });
    }
    static engine::AudioClipRef clip(const char* name) {
        auto c = std::make_shared<engine::AudioClip>();
        c->name = name;
        c->samples.assign(4410, 100);
        return c;
    }
    static engine::AudioMixerRef mixer() {
        auto m = engine::parseAudioMixer(nlohmann::json::parse(R"({"name": "Main", "groups": [{"name": "Master"},
            {"name": "Sfx", "parent": "Master", "volume": "SfxVol"}, {"name": "Music", "parent": "Master", "volume": "MusicVol"}]})"),
                                         "mixer.json");
        return m.value();
    }
    // A controller on its own object, its effects source beside it, every clip named after its field.
    SoundController* controller() {
        engine::GameObject* o = w.createObject("Sound");
        auto* source = o->addComponent<engine::AudioSource>();
        auto* c = o->addComponent<SoundController>();
        c->audioMixer = mixer();
        c->sfxAudioSource = source;
        c->buttonSound = clip("button");
        c->dieSound = clip("die");
        c->failSound = clip("fail");
        c->checkPointSound = clip("checkpoint");
        c->jumpSound = clip("jump");
        c->explosionSound = clip("explosion");
        c->bigExplosionSound = clip("big_explosion");
        c->coinCollect = clip("coin");
        return c;
    }
    static ojson mixerLine(const char* param, double db) { return {{"kind", "mixer"}, {"param", param}, {"db", db}}; }
    static ojson soundLine(const char* clip) { return {{"kind", "sound"}, {"clip", clip}}; }
};

TEST_F(Sound, TheStoredSwitchesSetTheMixerBeforeTheFirstFrame) {
    struct Case {
        std::optional<int> sfx, music;
        double sfxDb, musicDb;
    } cases[] = {{std::nullopt, std::nullopt, 0, 0}, {1, 0, 0, -80}, {2, 1, -80, 0}, {0, -1, -80, -80}};
    for (const auto& c : cases) {
        w.prefs().deleteAll();
        if (c.sfx) w.prefs().setInt("IsSfxOn", *c.sfx);
        if (c.music) w.prefs().setInt("IsMusicOn", *c.music);
        SoundController* sc = controller();
        EXPECT_TRUE(lines.empty()) << "not while it is created";
        w.frame(test_support::kFrame);
        EXPECT_EQ(lines, (std::vector<ojson>{mixerLine("SfxVol", c.sfxDb), mixerLine("MusicVol", c.musicDb)}));
        lines.clear();
        w.destroy(&sc->gameObject());
        w.frame(test_support::kFrame);
    }
}

TEST_F(Sound, EveryEffectPlaysOnTheEffectsSourceOverTheOthers) {
    SoundController* sc = controller();
    w.frame(test_support::kFrame);
    lines.clear();
    SoundController::PlayButtonSound();
    SoundController::PlayDieSound();
    SoundController::PlayFailSound();
    SoundController::CheckPointSound();
    SoundController::PlayJumpSound();
    SoundController::PlayExplosionSound();
    SoundController::PlayBigExplosionSound();
    SoundController::playCoinColledSound();
    std::vector<ojson> expected;
    for (const char* n : {"button", "die", "fail", "checkpoint", "jump", "explosion", "big_explosion", "coin"})
        expected.push_back(soundLine(n));
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(w.service<engine::AudioSystem>().voiceCount(), 8u) << "they overlap";

    SoundController::PlaySfx(sc->coinCollect, 0.5f, 1.5f);
    EXPECT_EQ(sc->sfxAudioSource->volume, 0.5f);
    EXPECT_EQ(sc->sfxAudioSource->pitch, 1.5f);
    SoundController::SetMusic(false);
    SoundController::SetSfx(true);
    EXPECT_EQ(lines.back(), mixerLine("SfxVol", 0));
    EXPECT_EQ(lines[lines.size() - 2], mixerLine("MusicVol", -80));
    EXPECT_EQ(w.service<engine::AudioSystem>().voiceCount(), 9u) << "muting stops nothing";
}

TEST_F(Sound, WithoutALiveControllerOrItsPartsNothingPlays) {
    auto everything = [] {
        SoundController::PlayButtonSound();
        SoundController::PlayDieSound();
        SoundController::playCoinColledSound();
        SoundController::PlaySfx(clip("x"), 1, 1);
        SoundController::SetSfx(false);
        SoundController::SetMusic(false);
    };
    everything();  // none made yet
    SoundController* first = controller();
    SoundController* newest = controller();
    w.frame(test_support::kFrame);
    w.destroy(&newest->gameObject());
    w.frame(test_support::kFrame);
    lines.clear();
    everything();  // the newest is gone; the older one is not brought back
    EXPECT_TRUE(lines.empty());

    SoundController* bare = controller();
    bare->sfxAudioSource = nullptr;
    bare->buttonSound = nullptr;
    bare->audioMixer = nullptr;
    w.frame(test_support::kFrame);
    everything();
    EXPECT_TRUE(lines.empty()) << "no source, clip or mixer: skipped";
    EXPECT_TRUE(problems.empty());
    (void)first;
}

// The menu and the level as shipped: every effect the game plays and the
// scene's music are clips that load, the music loops on the Music group and
// the music switch mutes it without stopping it.
TEST_F(Sound, TheShippedScenesHaveEveryEffectAndTheirMusic) {
    app::registerAllTypes(w);
    ASSERT_TRUE(app::installSceneLoading(w, engine::dataRoot()).ok());
    w.prefs().setInt("IsMusicOn", 0);
    for (const char* scene : {"MainMenu", "WaypointTest"}) {
        lines.clear();
        ASSERT_TRUE(w.scenes().loadScene(scene).ok());
        w.frame(test_support::kFrame);  // built at its end: the music starts
        w.frame(test_support::kFrame);  // the controller's first frame
        auto* sc = SoundController::instance.get();
        ASSERT_NE(sc, nullptr) << scene;
        for (const auto& c : {sc->buttonSound, sc->dieSound, sc->failSound, sc->checkPointSound, sc->jumpSound,
                              sc->explosionSound, sc->bigExplosionSound, sc->coinCollect}) {
            ASSERT_NE(c, nullptr) << scene;
            EXPECT_GT(c->length(), 0.04) << scene << ": " << c->path;
        }
        ASSERT_NE(sc->sfxAudioSource.get(), nullptr) << scene;
        EXPECT_EQ(sc->sfxAudioSource->output.group, "Sfx") << scene;
        auto* music = w.find("Music")->getComponent<engine::AudioSource>();
        EXPECT_TRUE(music->loop && music->isPlaying()) << scene;
        EXPECT_EQ(music->output.group, "Music") << scene;
        EXPECT_GT(music->clip->length(), 4.0) << scene;
        const std::string track = std::string("music_") + (std::string(scene) == "MainMenu" ? "menu" : "level");
        // The controller applies the stored switches; a scene's settings panel
        // applies the same values again as it starts.
        ASSERT_GE(lines.size(), 3u) << scene;
        EXPECT_EQ(std::vector<ojson>(lines.begin(), lines.begin() + 3),
                  (std::vector<ojson>{soundLine(track.c_str()), mixerLine("SfxVol", 0), mixerLine("MusicVol", -80)}))
            << scene;
        for (std::size_t i = 3; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], lines[1 + (i - 3) % 2]) << scene << " line " << i;
    }
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Played through the window's mixing output, frame by frame as the program
// drives it (a service tick between frames): music switched off is never
// heard, not even in the frame between the scene's build and its
// controller's first frame; switched on, it is.
TEST_F(Sound, MutedMusicNeverSoundsAsItsSceneLoads) {
    app::registerAllTypes(w);
    ASSERT_TRUE(app::installSceneLoading(w, engine::dataRoot()).ok());
    auto* device = new audio_out::MixingOutput(48000, 2);
    w.service<engine::AudioSystem>().setOutput(std::unique_ptr<engine::AudioOutput>(device));
    w.prefs().setInt("IsMusicOn", 0);
    std::vector<float> block(2 * 800);  // a frame's worth at 60 fps
    auto loudest = [&] {
        w.frame(test_support::kFrame);
        w.tickServices();
        device->render(block);
        float top = 0;
        for (float v : block) top = std::max(top, std::abs(v));
        return top;
    };
    ASSERT_TRUE(w.scenes().loadScene("MainMenu").ok());
    for (int i = 0; i < 30; ++i) ASSERT_EQ(loudest(), 0.0f) << "frame " << i;
    ASSERT_TRUE(w.find("Music")->getComponent<engine::AudioSource>()->isPlaying());
    SoundController::SetMusic(true);
    loudest();
    EXPECT_GT(loudest(), 0.05f);
}

}  // namespace
}  // namespace parkour
