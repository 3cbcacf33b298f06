#pragma once
// The animator: plays an AnimatorController on its object. It keeps the
// parameter values, layer weights and each layer's current state; once per
// frame (in lateUpdate, after routines and tweens have written parameters) it
// advances the states by the game delta × speed, calls the clip events it
// passed and takes at most one transition per layer.
//
// Parameters are read and written by name. A name the controller does not
// declare, or one of another type, is a warning naming the object and the
// parameter (once per name and animator) and the call does nothing; an
// animator without a controller warns once the same way.
//
// Clip events call a registered method of that name on every component of
// the animator's object that has one (animators excepted), through the type registry, with the
// event's argument; an event naming a method no component has is a warning.
//
// Scene fields: "controller" (a controller file under data/, or the controller
// inline), "speed".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.hpp"
#include "engine/core/component.hpp"

namespace engine {

class Animator : public Component {
public:
    AnimatorControllerRef controller;  // shared; assign through setController to reset the state
    float speed = 1;

    const AnimatorControllerRef& runtimeAnimatorController() const { return controller; }
    // Replaces the controller: parameters back to their defaults, every
    // layer to its default state and weight.
    void setController(AnimatorControllerRef c);

    bool getBool(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    float getFloat(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    int getInteger(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    // A trigger stays set until a transition consumes it or it is reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool hasParameter(std::string_view name) const;

    // Copies every parameter `source`'s controller declares into this one by
    // name and type (a trigger only when it is set on the source).
    void copyParametersFrom(const Animator& source);

    int layerCount() const;
    int getLayerIndex(std::string_view name) const;  // -1 when absent
    float getLayerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);  // clamped to 0..1; an unknown layer is a warning

    // Jumps to a state of a layer now (time 0); an unknown name is a warning.
    void play(std::string_view state, int layer = 0);
    // The current state of a layer ("" without a controller) and its time in
    // cycles of its clip (unbounded for looping clips).
    std::string_view currentStateName(int layer = 0) const;
    float normalizedTime(int layer = 0) const;

    // What a layer plays now, for posing a model: the state and its time in
    // seconds, and while a transition cross-fades, the state it leaves (its
    // time runs on) and how far the fade is (0 just begun, 1 done).
    struct LayerPlayback {
        int state = 0;
        float time = 0;
        int previousState = -1;  // -1 when not fading
        float previousTime = 0;
        float fade = 1;
        float weight = 1;
    };
    LayerPlayback playback(int layer) const;
    // Counts every change of what the layers play (advances, jumps, weights,
    // controllers), so a pose computed from them knows when it is stale.
    std::uint64_t revision() const { return revision_; }

    // The frame's advance; also callable directly (tests, previews).
    void advance(float dt);

    void lateUpdate() override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerState {
        int state = 0;
        float time = 0;  // seconds into the state
        float weight = 1;
        int previous = -1;  // the state a cross-fade leaves, -1 when none
        float previousTime = 0, fadeTime = 0, fadeDuration = 0;
    };

    // Rebuilds the per-animator state when the controller changed under us
    // (the field set by a scene, a copy or plain assignment).
    void bind() const;
    int lookup(std::string_view name, AnimatorParameterType type) const;  // -1 after warning
    void warnOnce(const std::string& key, const std::string& message) const;
    bool conditionsHold(const StateTransition& t) const;
    float stateLength(const AnimatorLayer& layer, const LayerState& st) const;
    void fireEvents(const AnimatorControllerRef& ctl, const AnimationClip& clip, float from, float to, bool inclusiveEnd);
    void callEvent(const AnimationClip& clip, const AnimationEvent& e);
    void enter(LayerState& st, int state, float fade = 0);

    mutable const AnimatorController* bound_ = nullptr;
    mutable std::vector<Value> values_;
    mutable std::vector<LayerState> layers_;
    mutable std::vector<std::string> warned_;
    bool advancing_ = false;
    mutable std::uint64_t revision_ = 0;
};

}  // namespace engine
