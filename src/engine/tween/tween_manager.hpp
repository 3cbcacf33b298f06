#pragma once
// Every tween and delayed call of one world. The world owns one and steps it
// once per frame in its tween pass (after routines, before lateUpdate).
//
//   anchorPosTo(world.tweens(), panel, {0, 0}, 0.35).setEase(Ease::OutBack);  // engine/ui/ui_tweens.hpp
//   world.tweens().delayedCall(0.5, [this] { showFailPanel(); });
//
// Timing: a tween's clock starts at the previous pass, so the first pass after
// creating it advances it by that pass's full delta; a tween made inside a
// tween callback starts on the next pass. Tweens follow game time (scaled
// delta) unless setUpdate(true); delayed calls count real time.
//
// Tweens made from getters/setters have no target: give them one with
// setTarget when the setter touches an object that can be destroyed.

#include <cstddef>
#include <functional>
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/handle.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween_handle.hpp"

namespace engine {

class Transform;

namespace detail {
class TweenStore;
}

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The tween pass of one frame. Calls made from inside a tween callback are ignored.
    void update(double unscaledDelta, double scaledDelta);
    // Stops everything at once, delayed calls included; no callbacks run.
    void killAll();

    // Calls fn after `seconds` of real time (it keeps counting at time scale
    // 0, e.g. behind the ad-break overlay). Belongs to no object, so it also
    // fires after a scene change; 0 fires in the next tween pass.
    TweenHandle delayedCall(double seconds, std::function<void()> fn);

    // A float from wherever the getter says when the tween starts to `endValue`.
    TweenHandle to(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                   double duration);
    TweenHandle fromTo(float from, float to, std::function<void(float)> setter, double duration);
    // The same for a 2D vector (the UI tweens are made of it).
    TweenHandle to(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 endValue,
                   double duration);

    // Transform tweens, tied to the transform's game object.
    TweenHandle moveTo(Transform& transform, glm::vec3 worldPosition, double duration);
    TweenHandle localMoveTo(Transform& transform, glm::vec3 localPosition, double duration);
    TweenHandle scaleTo(Transform& transform, glm::vec3 localScale, double duration);
    TweenHandle scaleTo(Transform& transform, float uniformScale, double duration);

    // An empty sequence to build with append/insert/...; it starts on the
    // first pass after it was made.
    SequenceHandle sequence();

    // Kills the top-level tweens and sequences tied to `target` (the object
    // passed to setTarget, or the object a Transform/UI tween was made on);
    // returns how many. complete = true runs them to their end first.
    int killTweensOf(const Object* target, bool complete = false);
    int killTweensOf(const Transform& transform, bool complete = false);
    bool isTweening(const Object* target) const;

    // Top-level tweens, sequences and delayed calls still running.
    std::size_t activeCount() const;

private:
    TweenHandle handleFor(std::uint32_t slot) const;

    // Shared with the handles (weakly), so a handle kept past the manager's
    // life reads inactive instead of dangling.
    std::shared_ptr<detail::TweenStore> store_;
};

}  // namespace engine
