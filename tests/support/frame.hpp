#pragma once
namespace test_support {
// One frame at the default 60 fps.
inline constexpr double kFrame = 1.0 / 60.0;
}  // namespace test_support
