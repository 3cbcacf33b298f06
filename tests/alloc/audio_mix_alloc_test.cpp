// Sound out allocates nothing in steady play: not in the device's callback
// (mixing, taking commands, handing voices back), and not in the main
// thread's commands and per-frame hand-over either. Counted by this
// program's replaced global operator new.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "audio_out/mixing_output.hpp"
#include "counting_new.hpp"

namespace {

TEST(AudioMix, SteadyPlayAllocatesNothing) {
    audio_out::MixingOutput out(48000, 2);
    auto tone = std::make_shared<engine::AudioClip>();
    tone->sampleRate = 22050;
    tone->samples.assign(2205, 1200);  // 0.1 s
    auto music = std::make_shared<engine::AudioClip>();
    music->sampleRate = 22050;
    music->samples.assign(22050, 800);
    std::vector<float> block(2 * 1024);

    engine::VoiceId next = 1;
    out.start(next++, music, 0.6f, 1, true);
    // One frame: a few effects start, the music's gain moves, the frame's
    // commands go over and the device plays a block.
    auto frame = [&](int i) {
        if (i % 3 == 0) out.start(next++, tone, 1, 1.2f, false);
        if (i % 7 == 0) out.stop(next - 1);
        out.setGain(1, i % 2 ? 0.6f : 0.0f);
        out.update();
        out.render(block);
    };
    for (int i = 0; i < 200; ++i) frame(i);

    alloc_test::beginCounting();
    for (int i = 200; i < 2200; ++i) frame(i);
    EXPECT_EQ(alloc_test::endCounting(), 0);
    EXPECT_LE(out.heldClips(), 8u) << "finished voices keep coming back";
}

}  // namespace
