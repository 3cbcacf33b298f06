// The SDL device: played through SDL's "dummy" driver (a real callback
// thread, no sound card), and a machine with no usable driver, which keeps
// the null device and says why.

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio_out/sdl_audio_output.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/logger.hpp"
#include "engine/world/world.hpp"
#include "support/warnings.hpp"

namespace audio_out {
namespace {

// SDL reads the driver's name when its audio starts.
struct DriverScope {
    std::optional<std::string> before;
    explicit DriverScope(const char* driver) {
        if (const char* v = std::getenv("SDL_AUDIODRIVER")) before = v;
        ::setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DriverScope() {
        if (before) ::setenv("SDL_AUDIODRIVER", before->c_str(), 1);
        else ::unsetenv("SDL_AUDIODRIVER");
    }
};

struct SoundWorld : ::testing::Test {
    engine::World w;
    std::vector<std::string> warnings;
    void SetUp() override {
        w.logger().setStderr(false);
        test_support::collectWarnings(w.logger(), warnings);
    }
    bool nullDevice() {
        return dynamic_cast<engine::NullAudioOutput*>(&w.service<engine::AudioSystem>().output()) != nullptr;
    }
};

TEST_F(SoundWorld, PlaysThroughTheDummyDriverAndPausesWithTheApp) {
    DriverScope driver("dummy");
    useSdlAudio(w);
    ASSERT_FALSE(nullDevice()) << (warnings.empty() ? "" : warnings[0]);
    auto& audio = w.service<engine::AudioSystem>();
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "tone";
    clip->samples.assign(4410, 3000);
    audio.play(clip, 1, 1, true, nullptr, -1);
    audio.play(clip, 0.5f, 2, false, nullptr, -1);
    w.setApplicationPaused(true);
    w.setApplicationPaused(false);
    audio.stop(1);
    w.tickServices();
    audio.setOutput(nullptr);  // closes the device with the callback thread still running
    EXPECT_TRUE(nullDevice());
}

TEST_F(SoundWorld, NoAudioDriverIsAWarningAndTheNullDevice) {
    DriverScope driver("no-such-driver");
    useSdlAudio(w);
    EXPECT_TRUE(nullDevice());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("Cannot open an audio device (cannot start SDL audio: ", 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find("): playing without sound."), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace audio_out
