// The hand-over from the main thread to the device's callback: commands in
// order, clips kept alive until their voice is done, a full voice table or
// command ring, and both threads at once (this program also runs under TSan).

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

struct Block {
    std::vector<float> samples = std::vector<float>(64);
    float first() const { return samples.front(); }
    float last() const { return samples.back(); }
};

Block render(MixingOutput& out) {
    Block b;
    out.render(b.samples);
    return b;
}

TEST(MixingOutput, CommandsArriveInOrderAndClipsAreHeldUntilTheirVoiceIsDone) {
    MixingOutput out(kRate, 1);
    auto loop = constant(8192, 10);    // .25
    auto shot = constant(16384, 100);  // .5, over in two blocks
    out.start(1, loop, 1, 1, true);
    out.start(2, shot, 1, 1, false);
    EXPECT_EQ(loop.use_count(), 2);
    EXPECT_NEAR(render(out).first(), 0.75f, 1e-6f);
    out.setGain(1, 0);
    Block b = render(out);
    EXPECT_NEAR(b.first(), 0.5f + 0.25f * (1 - 1 / 64.0f), 1e-5f) << "the gain glides";
    EXPECT_NEAR(b.samples[40], 0.25f * (1 - 41 / 64.0f), 1e-5f) << "the one-shot ran out at frame 36";
    render(out);
    EXPECT_EQ(out.heldClips(), 1u) << "the one-shot came back";
    EXPECT_EQ(shot.use_count(), 1);

    out.stop(1);
    out.stop(99);  // never started: nothing happens
    render(out);
    EXPECT_EQ(render(out).last(), 0.0f);
    EXPECT_EQ(out.heldClips(), 0u);
    EXPECT_EQ(loop.use_count(), 1);
}

TEST(MixingOutput, AFullVoiceTableOrCommandRingLosesNoStop) {
    MixingOutput out(kRate, 1);
    auto loop = constant(100, 10);
    // More voices than the table holds, and far more commands than the ring:
    // the extra voices come straight back, the waiting commands follow in order.
    const std::size_t voices = MixingOutput::kMaxVoices + 10;
    for (engine::VoiceId id = 1; id <= voices; ++id) out.start(id, loop, 1, 1, true);
    for (int round = 0; round < 10; ++round)
        for (engine::VoiceId id = 1; id <= voices; ++id) out.setGain(id, 0.5f);
    for (engine::VoiceId id = 1; id <= voices; ++id) out.stop(id);
    // Each frame's update moves the waiting commands on as the ring empties.
    for (int frame = 0; frame < 10; ++frame) {
        out.update();
        render(out);
    }
    EXPECT_EQ(out.heldClips(), 0u);
    EXPECT_EQ(render(out).last(), 0.0f);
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
    }
    // Everything was stopped or runs out; wait for the device to hand it all back.
    while (out->heldClips() != 0) std::this_thread::yield();
    done = true;
    device.join();
    EXPECT_GT(blocks.load(), 0);
    EXPECT_EQ(shot.use_count(), 1);
    EXPECT_EQ(loop.use_count(), 1);
}

}  // namespace
}  // namespace audio_out
