// The mixing sum as a pure function: clips read at their speed, looped or
// run out, glided gains, channels mapped, the sum clipped.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "audio_out/voice_mix.hpp"

namespace audio_out {
namespace {

// Samples of a clip with several channels are interleaved, so four samples with two channels make
// two frames.
engine::AudioClip clipOf(std::vector<std::int16_t> samples, int rate = 48000, int channels = 1) {
    engine::AudioClip c;
    c.name = "test";
    c.sampleRate = rate;
    c.channels = channels;
    c.samples = std::move(samples);
    return c;
}

// A 16-bit sample is divided by 32768 to give a level: 16384 / 32768 is 0.5, and -32768 is exactly
// -1.
constexpr std::int16_t kHalf = 16384;   // 0.5
constexpr std::int16_t kQuarter = 8192; // 0.25

// Mixes one block from a single voice. The voice is taken by reference because its position, gain
// and finished flag carry over, so calling this again plays the next block.
std::vector<float> mixOne(MixVoice& v, std::size_t frames, int channels) {
    std::vector<float> out(frames * static_cast<std::size_t>(channels), 7.0f);  // overwritten, not added to
    mixVoices(std::span(&v, 1), out, channels);
    return out;
}

// A voice moves through its clip by pitch * clip rate / device rate for each output frame. At
// 24000 Hz the step is 0.5, so the sixth frame reads position 2.5, midway between .5 and .75,
// which gives .625. At 32000 Hz it is 2/3, and the sixth frame reads 3.333, a third of the way
// from the last sample back to the first: .75 * 2/3 = .5. A negative pitch starts on the last
// frame.
TEST(VoiceMix, ReadsEachClipAtItsSpeedLoopedOrRunOut) {
    const auto ramp = clipOf({0, kQuarter, kHalf, 3 * kQuarter});  // 0, .25, .5, .75
    struct Case {
        const char* what;
        int rate;
        float pitch;
        bool loop;
        std::vector<float> expected;  // mono out
        bool finished;
    } cases[] = {
        {"same rate", 48000, 1, false, {0, .25f, .5f, .75f, 0, 0}, true},
        {"a clip at half the device's rate is interpolated", 24000, 1, false, {0, .125f, .25f, .375f, .5f, .625f}, false},
        {"pitch 2 skips every other frame", 48000, 2, false, {0, .5f, 0, 0, 0, 0}, true},
        {"a negative pitch plays backwards", 48000, -1, false, {.75f, .5f, .25f, 0, 0, 0}, true},
        {"a loop starts again", 48000, 1, true, {0, .25f, .5f, .75f, 0, .25f}, false},
        {"a loop between its last frame and its first", 32000, 1, true, {0, .1666667f, .3333333f, .5f, .6666667f, .5f}, false},
    };
    for (const auto& c : cases) {
        auto clip = clipOf(ramp.samples, c.rate);
        MixVoice v = makeVoice(1, clip, 1, c.pitch, c.loop, 48000);
        auto out = mixOne(v, 6, 1);
        ASSERT_EQ(out.size(), c.expected.size());
        for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.expected[i], 1e-5f) << c.what << " at " << i;
        EXPECT_EQ(v.finished, c.finished) << c.what;
    }
}

// The glide takes the whole block, whatever its length, and lands on the target at the last frame.
// Over four frames the gain goes .75, .5, .25, 0, and the half-level clip gives .375, .25, .125,
// 0.
TEST(VoiceMix, GainsGlideAcrossABlockAndAStopFadesOutThenFinishes) {
    auto clip = clipOf(std::vector<std::int16_t>(100, kHalf));
    MixVoice v = makeVoice(1, clip, 1, 1, true, 48000);
    v.targetGain = 0;  // as a mixer change to -80 dB
    auto out = mixOne(v, 4, 1);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(out[i], 0.5f * (1.0f - 0.25f * float(i + 1)), 1e-6f);
    EXPECT_EQ(v.gain, 0.0f);
    EXPECT_FALSE(v.finished) << "a silenced loop goes on playing";

    // Brings the gain back to 1, so that the stop has something to fade. Its block has two frames,
    // with gains .5 and 0, and the voice is finished only once that fade is over.
    v.targetGain = 1;
    mixOne(v, 4, 1);
    v.stopping = true;
    out = mixOne(v, 2, 1);
    EXPECT_NEAR(out[0], 0.25f, 1e-6f);
    EXPECT_NEAR(out[1], 0.0f, 1e-6f);
    EXPECT_TRUE(v.finished);
    EXPECT_EQ(mixOne(v, 2, 1), (std::vector<float>{0, 0})) << "a finished voice adds nothing";
}

TEST(VoiceMix, ChannelsMapAndTheSumIsClipped) {
    auto mono = clipOf({kHalf, kHalf});
    auto stereo = clipOf({kHalf, -kQuarter, kHalf, -kQuarter}, 48000, 2);
    // A gain above 1 is kept, not clamped: the third voice adds .5 * 1.5 = .75.
    MixVoice voices[] = {makeVoice(1, mono, 1, 1, false, 48000), makeVoice(2, stereo, 1, 1, false, 48000),
                         makeVoice(3, mono, 1.5f, 1, false, 48000)};
    std::vector<float> out(2 * 3);
    mixVoices(voices, out, 3);
    // Left: .5 + .5 + .75 clipped; right: .5 - .25 + .75; a third channel repeats the stereo clip's right.
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_NEAR(out[1], 1.0f, 1e-6f);
    EXPECT_NEAR(out[2], 1.0f, 1e-6f);

    // Two voices at -1 add up to -2, so the lower bound is needed as much as the upper one.
    auto loud = clipOf({-32768, -32768});
    MixVoice low[] = {makeVoice(1, loud, 1, 1, false, 48000), makeVoice(2, loud, 1, 1, false, 48000)};
    std::vector<float> down(2);
    mixVoices(low, down, 1);
    EXPECT_EQ(down[0], -1.0f);
}

TEST(VoiceMix, ASilentClipOrABadPitchOrGainIsSafe) {
    // One odd value for each voice: no samples, a NaN gain, a NaN pitch, and a gain of -1 with
    // pitch 0. The NaN and negative gains must count as silence: a NaN would spoil the whole sum,
    // and -1 would cancel the third voice's 0.5.
    engine::AudioClip empty = clipOf({});
    auto clip = clipOf({kHalf, kHalf, kHalf});
    MixVoice voices[] = {makeVoice(1, empty, 1, 1, true, 48000), makeVoice(2, clip, NAN, 1, false, 48000),
                         makeVoice(3, clip, 1, NAN, false, 48000), makeVoice(4, clip, -1, 0, false, 48000)};
    std::vector<float> out(4);
    mixVoices(voices, out, 1);
    EXPECT_TRUE(voices[0].finished) << "nothing to loop over";
    EXPECT_NEAR(out[0], 0.5f, 1e-6f) << "only the voice with a NaN pitch (played at 1) sounds";
    EXPECT_NEAR(voices[3].step, 0.01, 1e-9) << "pitch 0 crawls, as the audio system times it";
    std::vector<float> none;
    mixVoices(voices, none, 2);  // an empty block
}

}  // namespace
}  // namespace audio_out
