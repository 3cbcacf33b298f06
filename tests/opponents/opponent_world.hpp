#pragma once
// The world every opponent test starts from: current, quiet on stderr, its
// warnings collected, and time run in fixed frames (60 fps unless told).

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/animation/animator_controller.hpp"
#include "engine/world/world.hpp"
#include "support/frame.hpp"
#include "support/quiet_world.hpp"
#include "support/warnings.hpp"

namespace parkour::test {

// A one-state controller from `json`; a bad one fails the test and gives nullptr.
inline engine::AnimatorControllerRef controllerFrom(const char* json, const std::string& what) {
    auto r = engine::parseAnimatorController(nlohmann::json::parse(json), what);
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.value() : nullptr;
}

struct OpponentWorld : test_support::QuietWorld {
    void runFor(double seconds, double dt = test_support::kFrame) {
        double end = w.time().time() + seconds - 1e-9;
        while (w.time().time() < end) w.frame(dt);
    }
    void runUntil(double time) { runFor(time - w.time().time()); }
    double now() const { return w.time().time(); }
};

}  // namespace parkour::test
