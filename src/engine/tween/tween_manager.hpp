#pragma once
// PLACEHOLDER: the tween work replaces this file. The world relies on exactly
// these members.
namespace engine {
class TweenManager {
public:
    void update(double unscaledDelta, double scaledDelta);
    void killAll();
};
}  // namespace engine
