/*
 * Gives the audio tests a current, quiet world and routes its journal into memory. SetUp installs
 * the sinks, the test then drives the world, and of() picks out the recorded lines to compare.
 */
#pragma once
// A world whose journal lines (and warnings) are kept for the test to read.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.hpp"
#include "engine/world/world.hpp"
#include "support/warnings.hpp"

namespace engine::test {

struct AudioWorld : ::testing::Test {
    World w;
    std::vector<ojson> lines;
    std::vector<std::string> warnings;

    void SetUp() override {
        w.makeCurrent();
        w.logger().setStderr(false);
        test_support::collectWarnings(w.logger(), warnings);
        w.journal().setSink([this](const ojson& line) {
            if (line["kind"] != "log") lines.push_back(line);
        });
    }
    // The lines of one kind with the stamp taken off.
    std::vector<ojson> of(const char* kind) const {
        std::vector<ojson> out;
        // Iterates by copy, so erasing the stamp leaves the stored lines whole for later calls.
        for (auto l : lines)
            if (l["kind"] == kind) {
                for (const char* k : {"frame", "t", "rt", "kind"}) l.erase(k);
                out.push_back(l);
            }
        return out;
    }
    // Parses a fresh definition on each call, so two calls give two separate objects. Ui has no
    // volume parameter and sits two levels down, under Sfx and Master.
    static AudioMixerRef mainMixer() {
        auto r = parseAudioMixer(nlohmann::json::parse(R"({"name": "Main", "groups": [{"name": "Master", "volume": "MasterVol"},
            {"name": "Sfx", "parent": "Master", "volume": "SfxVol"}, {"name": "Music", "parent": "Master", "volume": "MusicVol"},
            {"name": "Ui", "parent": "Sfx"}]})"), "main.json");
        EXPECT_TRUE(r.ok());
        return r.value();
    }
};

}  // namespace engine::test
