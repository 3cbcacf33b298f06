#pragma once
// A test's world made current, its log kept off stderr and its warnings
// collected for the test to read.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/world/world.hpp"
#include "support/frame.hpp"
#include "support/warnings.hpp"

namespace test_support {

struct QuietWorld : ::testing::Test {
    engine::World w;
    std::vector<std::string> warnings;

    void SetUp() override {
        w.makeCurrent();
        w.logger().setStderr(false);
        collectWarnings(w.logger(), warnings);
    }
    void frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) w.frame(dt);
    }
};

}  // namespace test_support
