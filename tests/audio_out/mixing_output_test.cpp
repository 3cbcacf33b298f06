// The hand-over from the main thread to the device's callback: a frame's
// commands heard together and in order, clips kept alive until their voice is
// done, a full voice table or command ring, and both threads at once (this
// program also runs under TSan).

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "audio_out/mixing_output.hpp"

namespace audio_out {
namespace {

constexpr int kRate = 48000;

engine::AudioClipRef constant(std::int16_t value, std::size_t frames) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = "tone";
    c->sampleRate = kRate;
    c->samples.assign(frames, value);
    return c;
}

std::vector<float> render(MixingOutput& out) {
    std::vector<float> block(64);
    out.render(block);
    return block;
}

// One frame of the game: its commands go over, then the device plays a block.
std::vector<float> frame(MixingOutput& out) {
    out.update();
    return render(out);
}

TEST(MixingOutput, AFramesCommandsAreHeardTogetherAndClipsAreHeldUntilTheirVoiceIsDone) {
    MixingOutput out(kRate, 1);
    auto loop = constant(8192, 10);    // .25
    auto shot = constant(16384, 100);  // .5, over in two blocks
    out.start(1, loop, 1, 1, true);
    out.start(2, shot, 1, 1, false);
    EXPECT_EQ(render(out)[0], 0.0f) << "nothing is handed over before the frame's update";
    EXPECT_NEAR(frame(out)[0], 0.75f, 1e-6f);
    EXPECT_EQ(loop.use_count(), 2);

    out.setGain(1, 0);
    auto b = frame(out);
    EXPECT_NEAR(b[0], 0.5f + 0.25f * (1 - 1 / 64.0f), 1e-5f) << "a playing voice's gain glides";
    EXPECT_NEAR(b[40], 0.25f * (1 - 41 / 64.0f), 1e-5f) << "the one-shot ran out at frame 36";
    out.update();
    EXPECT_EQ(out.heldClips(), 1u) << "the one-shot came back";
    EXPECT_EQ(shot.use_count(), 1);

    out.stop(1);
    out.stop(99);  // never started: nothing happens
    frame(out);
    out.update();
    EXPECT_EQ(out.heldClips(), 0u);
    EXPECT_EQ(loop.use_count(), 1);
}

TEST(MixingOutput, AVoiceMutedOrStoppedInTheFrameItStartsNeverSounds) {
    MixingOutput out(kRate, 1);
    auto music = constant(16384, 1000);
    out.start(1, music, 1, 1, true);
    out.setGain(1, 0);  // the sound controller's mute, a frame after the scene's music started
    out.start(2, music, 1, 1, false);
    out.stop(2);
    EXPECT_EQ(frame(out), std::vector<float>(64, 0.0f));
    out.setGain(1, 1);
    EXPECT_GT(frame(out)[63], 0.49f) << "unmuted, the music fades in over a block";
}

TEST(MixingOutput, AFullVoiceTableOrCommandRingLosesNoStop) {
    MixingOutput out(kRate, 1);
    auto loop = constant(100, 10);
    // More voices than the table holds, and far more commands than the ring:
    // the extra voices come straight back, the rest follow frame by frame in order.
    const std::size_t voices = MixingOutput::kMaxVoices + 10;
    for (engine::VoiceId id = 1; id <= voices; ++id) out.start(id, loop, 1, 1, true);
    for (int round = 0; round < 10; ++round)
        for (engine::VoiceId id = 1; id <= voices; ++id) out.setGain(id, 0.5f);
    for (engine::VoiceId id = 1; id <= voices; ++id) out.stop(id);
    for (int i = 0; i < 10; ++i) frame(out);
    out.update();
    EXPECT_EQ(out.heldClips(), 0u);
    EXPECT_EQ(render(out)[63], 0.0f);
    EXPECT_EQ(loop.use_count(), 1);
}

TEST(MixingOutput, TheMainThreadAndTheDeviceThreadRunAtOnce) {
    auto out = std::make_unique<MixingOutput>(kRate, 2);
    std::atomic<bool> done{false};
    std::atomic<long> blocks{0};
    std::thread device([&] {
        std::vector<float> block(512);
        while (!done.load()) {
            out->render(block);
            blocks.fetch_add(1);
            std::this_thread::yield();
        }
    });
    auto shot = constant(1000, 300);
    auto loop = constant(2000, 50);
    for (engine::VoiceId id = 1; id <= 3000; ++id) {
        out->start(id, id % 3 ? shot : loop, 1, 1, id % 3 == 0);
        out->setGain(id, 0.5f);
        if (id % 3 == 0) out->stop(id);
        if (id % 20 == 0) out->update();
    }
    // Everything was stopped or runs out; wait for the device to hand it all back.
    while (out->heldClips() != 0) {
        out->update();
        std::this_thread::yield();
    }
    done = true;
    device.join();
    EXPECT_GT(blocks.load(), 0);
    EXPECT_EQ(shot.use_count(), 1);
    EXPECT_EQ(loop.use_count(), 1);
}

}  // namespace
}  // namespace audio_out
