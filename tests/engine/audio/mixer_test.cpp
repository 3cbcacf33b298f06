/*
 * Covers mixer levels from the decibel conversion up to whole files. A definition from
 * parseAudioMixer is handed to the world's AudioSystem, which returns the live AudioMixer whose
 * parameters are set by name; a group's gain is then the product of its own level and those of its
 * ancestors. Accepted changes go to the journal, while refused ones leave only a warning. The file
 * test checks the parser's messages without a world.
 */
#include <cmath>

#include <nlohmann/json.hpp>

#include "audio_fixture.hpp"
#include "engine/audio/audio_system.hpp"

namespace engine::test {
namespace {

TEST(Decibels, MapToLinearGainWithSilenceAtMinus80) {
    // The expected gain is 10 to the power of db/20: -20 gives 0.1. Above 20 dB it stays at 10. At
    // -80 it drops to exactly silence, although -79.9 still gives about 0.0001, ten times the
    // tolerance used here. NaN counts as silence.
    struct Case {
        float db, gain;
    } cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {-79.9f, 0.000101f}, {-80, 0}, {-200, 0}, {20, 10}, {40, 10},
                 {-INFINITY, 0}, {NAN, 0}};
    for (auto c : cases) EXPECT_NEAR(decibelsToGain(c.db), c.gain, 1e-5f) << c.db;
}

using Mixer = AudioWorld;

TEST_F(Mixer, ParametersAreJournalledClampedAndScaleTheirGroupAndEverythingBelow) {
    AudioMixer& m = w.service<AudioSystem>().mixer(mainMixer());
    int sfx = m.definition().groupIndex("Sfx"), ui = m.definition().groupIndex("Ui"), music = m.definition().groupIndex("Music");
    EXPECT_TRUE(m.SetFloat("SfxVol", -80));
    EXPECT_TRUE(m.SetFloat("MusicVol", 0));
    EXPECT_TRUE(m.SetFloat("MasterVol", -6.0206f));
    EXPECT_TRUE(m.SetFloat("MusicVol", 35));  // past the top
    EXPECT_EQ(m.groupGain(sfx), 0.0f);
    EXPECT_EQ(m.groupGain(ui), 0.0f);  // below a muted group
    // Master at -6.0206 dB gives 0.5, and Music asked for 35 dB but is held at 20, a gain of 10,
    // so the product is 5.
    EXPECT_NEAR(m.groupGain(music), 0.5f * 10.0f, 1e-4f);
    // Starts at a value no parameter was set to, so a GetFloat that leaves it alone is noticed.
    float db = 1;
    ASSERT_TRUE(m.GetFloat("MusicVol", db));
    EXPECT_EQ(db, 20.0f);
    // The journal holds the clamped 20 dB and not the requested 35. The -6.0206f keeps its suffix
    // because a float widened to double differs from the double literal.
    EXPECT_EQ(of("mixer"), (std::vector<ojson>{ojson{{"param", "SfxVol"}, {"db", -80.0}}, ojson{{"param", "MusicVol"}, {"db", 0.0}},
                                               ojson{{"param", "MasterVol"}, {"db", -6.0206f}},
                                               ojson{{"param", "MusicVol"}, {"db", 20.0}}}));
}

TEST_F(Mixer, UnknownOrNonNumberParametersWarnAndChangeNothing) {
    AudioMixer& m = w.service<AudioSystem>().mixer(mainMixer());
    // Names are case-sensitive: "sfxVol" is not "SfxVol".
    EXPECT_FALSE(m.SetFloat("sfxVol", 0));
    EXPECT_FALSE(m.SetFloat("SfxVol", NAN));
    EXPECT_TRUE(of("mixer").empty());
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "Audio mixer \"Main\": no exposed parameter \"sfxVol\" (exposed: MasterVol, SfxVol, MusicVol)",
                            "Audio mixer \"Main\": parameter \"SfxVol\" set to NaN, ignored"}));
}

TEST_F(Mixer, OneFileIsOneMixerPerWorld) {
    auto a = std::make_shared<AudioMixerDefinition>(*mainMixer());
    auto b = std::make_shared<AudioMixerDefinition>(*mainMixer());
    // The definitions are separate objects, so only the equal source path can make the system
    // treat them as one mixer; a level set through either reference then holds for both.
    a->source = b->source = "audio/main.json";  // read twice, by a scene and by a template
    auto& audio = w.service<AudioSystem>();
    EXPECT_EQ(&audio.mixer(a), &audio.mixer(b));
    EXPECT_NE(&audio.mixer(a), &audio.mixer(mainMixer()));  // inline ones are their own
}

TEST(MixerFile, MistakesAreNamedWithTheirPlace) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"groups": []})", "m.json: groups: a mixer needs a master group"},
        {R"({"groups": [{"name": "M"}, {"name": "S", "parent": "X"}]})", "m.json: groups[1].parent: no group \"X\" listed before this one"},
        {R"({"groups": [{"name": "M"}, {"name": "S"}]})", "m.json: groups[1].parent: missing"},
        {R"({"groups": [{"name": "M", "parent": "M"}]})", "m.json: groups[0].parent: the first group is the master"},
        {R"({"groups": [{"name": "M", "volume": "V"}, {"name": "S", "parent": "M", "volume": "V"}]})",
         "m.json: groups[1].volume: parameter \"V\" already sets another group"},
        {R"({"groups": [{"name": "M"}, {"name": "M", "parent": "M"}]})", "m.json: groups[1].name: a second group \"M\""},
    };
    for (const auto& c : cases) {
        auto r = parseAudioMixer(nlohmann::json::parse(c.json), "m.json");
        ASSERT_FALSE(r.ok()) << c.json;
        // Matches at the front only, so the parser may append further detail.
        EXPECT_EQ(r.error().message.rfind(c.message, 0), 0u) << r.error().message;
    }
}

}  // namespace
}  // namespace engine::test
