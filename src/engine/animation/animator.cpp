/*
 * Runs the layered state machine of an animation controller for one object: parameters are set by
 * name, and each advance() moves the layers' states on, calls the clip events passed and takes
 * transitions whose conditions hold. Methods that take a name or a layer number reach bind()
 * first, which sizes values_ and layers_ to the controller, so an index found in the controller is
 * valid in those vectors too. The controller is only read; what changes lives in the animator.
 * Nothing is posed here: playback() tells what to draw and revision() when that is out of date.
 */
#include "engine/animation/animator.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/world/world.hpp"
#include "engine/scene/type_registry.hpp"

namespace engine {

namespace {
// A looping clip wraps at most this often in one advance; a huge delta on a
// tiny clip must not spin (events of skipped cycles are dropped).
constexpr int kMaxWrapsPerAdvance = 4;
}  // namespace

// Clears bound_ along with the state so that bind() starts over even when the same controller is
// assigned again; otherwise its pointer comparison would see no change and leave the two vectors
// empty.
void Animator::setController(AnimatorControllerRef c) {
    ++revision_;
    controller = std::move(c);
    bound_ = nullptr;
    values_.clear();
    layers_.clear();
    bind();
}

// Compares the controller's address with the one the state was built for, so a plain assignment to
// the public field is noticed at the next call. While the address stays the same it returns early,
// which is what keeps parameters and state times from frame to frame.
void Animator::bind() const {
    const AnimatorController* ctl = controller.get();
    if (bound_ == ctl && (ctl || values_.empty())) return;
    bound_ = ctl;
    ++revision_;
    values_.clear();
    layers_.clear();
    if (!ctl) return;
    values_.reserve(ctl->parameters.size());
    // One Value per parameter, in the controller's order: lookup() and conditionsHold() use the
    // controller's index directly on values_.
    for (const auto& p : ctl->parameters) values_.push_back(Value{p.defaultFloat, p.defaultInt, p.defaultBool});
    for (const auto& l : ctl->layers) layers_.push_back(LayerState{l.defaultState, 0, l.defaultWeight});
    if (!layers_.empty()) layers_[0].weight = 1;  // the base layer always plays in full
}

// The keys last as long as the animator and survive a change of controller. Parameters use their
// bare name as key and other warnings a "#" prefix, so a state and a parameter of the same name do
// not silence each other.
void Animator::warnOnce(const std::string& key, const std::string& message) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    world().logger().warning("Animator on \"" + gameObject().path() + "\": " + message);
}

// Turns a name into an index valid for values_, or gives -1, which callers turn into no action or
// a zero result. A missing name and a wrong type share one key, so a name is reported for the
// first of the two only.
int Animator::lookup(std::string_view name, AnimatorParameterType type) const {
    bind();
    if (!bound_) {
        warnOnce("", "no controller is assigned, parameter \"" + std::string(name) + "\" ignored");
        return -1;
    }
    int i = bound_->parameterIndex(name);
    if (i < 0) {
        warnOnce(std::string(name), "parameter \"" + std::string(name) + "\" does not exist in controller \"" +
                                        bound_->name + "\"");
        return -1;
    }
    auto actual = bound_->parameters[static_cast<std::size_t>(i)].type;
    if (actual != type) {
        warnOnce(std::string(name), "parameter \"" + std::string(name) + "\" is a " +
                                        std::string(parameterTypeName(actual)) + ", not a " +
                                        std::string(parameterTypeName(type)));
        return -1;
    }
    return i;
}

bool Animator::getBool(std::string_view name) const {
    // Triggers read as bools too (set or not), as the skin copy relies on.
    bind();
    // Triggers are answered here because lookup() accepts one exact type and would warn about
    // them. The other cases, a missing controller included, go on to lookup() for their warning.
    if (bound_) {
        int i = bound_->parameterIndex(name);
        if (i >= 0 && bound_->parameters[static_cast<std::size_t>(i)].type == AnimatorParameterType::Trigger)
            return values_[static_cast<std::size_t>(i)].b;
    }
    int i = lookup(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}

void Animator::setBool(std::string_view name, bool value) {
    if (int i = lookup(name, AnimatorParameterType::Bool); i >= 0) values_[static_cast<std::size_t>(i)].b = value;
}

// A failed lookup reads as 0, just like a parameter that holds 0.
float Animator::getFloat(std::string_view name) const {
    int i = lookup(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}

void Animator::setFloat(std::string_view name, float value) {
    if (int i = lookup(name, AnimatorParameterType::Float); i >= 0) values_[static_cast<std::size_t>(i)].f = value;
}

int Animator::getInteger(std::string_view name) const {
    int i = lookup(name, AnimatorParameterType::Int);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}

void Animator::setInteger(std::string_view name, int value) {
    if (int i = lookup(name, AnimatorParameterType::Int); i >= 0) values_[static_cast<std::size_t>(i)].i = value;
}

// A flag, not a counter: setting it twice before an advance still leaves one trigger to consume.
void Animator::setTrigger(std::string_view name) {
    if (int i = lookup(name, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<std::size_t>(i)].b = true;
}

void Animator::resetTrigger(std::string_view name) {
    if (int i = lookup(name, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<std::size_t>(i)].b = false;
}

// Checks the name alone, whatever its type, and gives no warning, so it suits probing for an
// optional parameter.
bool Animator::hasParameter(std::string_view name) const {
    bind();
    return bound_ && bound_->parameterIndex(name) >= 0;
}

// Goes through the setters, so the two controllers may differ: a parameter this one lacks is a
// warning and the copy goes on. The source is bound first so that its values exist even if it has
// never advanced.
void Animator::copyParametersFrom(const Animator& source) {
    source.bind();
    if (!source.bound_) return;
    const auto& params = source.bound_->parameters;
    for (std::size_t i = 0; i < params.size(); ++i) {
        const Value& v = source.values_[i];
        switch (params[i].type) {
            case AnimatorParameterType::Float: setFloat(params[i].name, v.f); break;
            case AnimatorParameterType::Int: setInteger(params[i].name, v.i); break;
            case AnimatorParameterType::Bool: setBool(params[i].name, v.b); break;
            case AnimatorParameterType::Trigger:
                // An unset trigger is not copied, so one already set here stays pending.
                if (v.b) setTrigger(params[i].name);
                break;
        }
    }
}

int Animator::layerCount() const {
    bind();
    return static_cast<int>(layers_.size());
}

int Animator::getLayerIndex(std::string_view name) const {
    bind();
    return bound_ ? bound_->layerIndex(name) : -1;
}

float Animator::getLayerWeight(int layer) const {
    bind();
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
    return layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::setLayerWeight(int layer, float weight) {
    bind();
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        warnOnce("#layer" + std::to_string(layer), "there is no layer " + std::to_string(layer) + " (the controller has " +
                                                       std::to_string(layers_.size()) + ")");
        return;
    }
    // clamp() would let NaN through. An infinite weight becomes 0 as well, not 1.
    if (!std::isfinite(weight)) weight = 0;
    layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
    ++revision_;
}

// Switches the layer to a state at time 0. There is room for one outgoing state: if A is fading
// into B when a fade to C begins, B becomes the previous state and A is dropped at once. Without a
// fade, a cross-fade in progress is cut off.
void Animator::enter(LayerState& st, int state, float fade) {
    ++revision_;
    if (fade > 0) {
        // A fade begun during another one starts from what is playing now.
        st.previous = st.state;
        st.previousTime = st.time;
        st.fadeTime = 0;
        st.fadeDuration = fade;
    } else {
        st.previous = -1;
    }
    st.state = state;
    st.time = 0;
}

Animator::LayerPlayback Animator::playback(int layer) const {
    bind();
    LayerPlayback p;
    if (!bound_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return p;
    const LayerState& st = layers_[static_cast<std::size_t>(layer)];
    p.state = st.state;
    p.time = st.time;
    p.weight = st.weight;
    // The share of the fade done: 0.1 s into a 0.4 s fade gives 0.25.
    if (st.previous >= 0 && st.fadeDuration > 0) {
        p.previousState = st.previous;
        p.previousTime = st.previousTime;
        p.fade = std::clamp(st.fadeTime / st.fadeDuration, 0.0f, 1.0f);
    }
    return p;
}

// A cut without a fade, which also restarts a state already playing. stateIndex() rejects a bad
// layer number too, and that keeps the index into layers_ valid.
void Animator::play(std::string_view state, int layer) {
    bind();
    int s = bound_ ? bound_->stateIndex(layer, state) : -1;
    if (s < 0) {
        warnOnce("#state" + std::string(state), "no state \"" + std::string(state) + "\" in layer " + std::to_string(layer));
        return;
    }
    enter(layers_[static_cast<std::size_t>(layer)], s);
}

// The returned view points into the controller's data; copy it if it must outlive the controller.
std::string_view Animator::currentStateName(int layer) const {
    bind();
    if (!bound_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    const auto& st = layers_[static_cast<std::size_t>(layer)];
    return bound_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(st.state)].name;
}

// A state without a clip counts as one second long, so its exit times are in seconds.
float Animator::stateLength(const AnimatorLayer& layer, const LayerState& st) const {
    int clip = layer.states[static_cast<std::size_t>(st.state)].clip;
    return clip >= 0 ? bound_->clips[static_cast<std::size_t>(clip)].length : 1.0f;
}

// The result is not wrapped: 3 s into a 2 s clip gives 1.5.
float Animator::normalizedTime(int layer) const {
    bind();
    if (!bound_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
    const auto& st = layers_[static_cast<std::size_t>(layer)];
    return st.time / stateLength(bound_->layers[static_cast<std::size_t>(layer)], st);
}

// Every condition must hold. An empty list passes, which is how a transition with only an exit
// time gets through.
bool Animator::conditionsHold(const StateTransition& t) const {
    for (const auto& c : t.conditions) {
        const Value& v = values_[static_cast<std::size_t>(c.parameter)];
        bool isFloat = bound_->parameters[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Float;
        float x = isFloat ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = v.b; break;
            case ConditionMode::IfNot: ok = !v.b; break;
            case ConditionMode::Greater: ok = x > c.threshold; break;
            case ConditionMode::Less: ok = x < c.threshold; break;
            // The threshold is cut to a whole number, so 2.9 compares as 2.
            case ConditionMode::Equals: ok = v.i == static_cast<int>(c.threshold); break;
            case ConditionMode::NotEqual: ok = v.i != static_cast<int>(c.threshold); break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::callEvent(const AnimationClip& clip, const AnimationEvent& e) {
    const TypeRegistry& types = world().types();
    // Handles: a called method may add or destroy components.
    std::vector<Handle<Component>> targets;
    // Animators themselves are not event targets: their own methods ("Play")
    // would answer events meant for the object's behaviours.
    for (const auto& c : gameObject().components())
        if (!c->destroyed() && !dynamic_cast<const Animator*>(c.get()) && types.findMethod(*c, e.functionName))
            targets.emplace_back(c.get());
    if (targets.empty()) {
        warnOnce("#event" + e.functionName, "clip event \"" + e.functionName + "\" of clip \"" + clip.name +
                                                "\" names a method no component of the object has");
        return;
    }
    for (auto& h : targets) {
        Component* c = h.get();
        if (!c) continue;
        const MethodBinding* m = types.findMethod(*c, e.functionName);
        nlohmann::json args = nlohmann::json::array();
        nlohmann::json authored;
        switch (e.arg) {
            case AnimationEvent::Arg::Int: authored = e.intParameter; break;
            case AnimationEvent::Arg::Float: authored = e.floatParameter; break;
            case AnimationEvent::Arg::String: authored = e.stringParameter; break;
            case AnimationEvent::Arg::None: break;
        }
        // A method with one parameter is served by that parameter's type, not by the argument the
        // event was authored with: a Bool one gets true for any non-zero intParameter. A negative
        // arity gets the authored argument, or none if the event has none.
        if (m->arity == 1) {
            switch (m->param) {
                case ParamKind::Int: args.push_back(e.intParameter); break;
                case ParamKind::Float:
                case ParamKind::Double: args.push_back(e.floatParameter); break;
                case ParamKind::String: args.push_back(e.stringParameter); break;
                case ParamKind::Bool: args.push_back(e.intParameter != 0); break;
                default: args.push_back(nullptr); break;
            }
        } else if (m->arity < 0 && !authored.is_null()) {
            args.push_back(authored);
        }
        Status s = types.invoke(*c, e.functionName, args);
        if (!s) warnOnce("#eventfail" + e.functionName, "clip event \"" + e.functionName + "\" of clip \"" + clip.name +
                                                            "\" failed: " + s.error().message);
    }
}

// The range leaves out its end, so an event on the border of two steps is called once: for 0.1 to
// 0.2 and then 0.2 to 0.3, an event at 0.2 belongs to the second. inclusiveEnd is for the last
// stretch of a clip that does not loop, where no later step would catch it.
void Animator::fireEvents(const AnimatorControllerRef& ctl, const AnimationClip& clip, float from, float to,
                          bool inclusiveEnd) {
    for (const auto& e : clip.events) {
        bool due = e.time >= from && (e.time < to || (inclusiveEnd && e.time <= to));
        if (!due) continue;
        callEvent(clip, e);
        // A called method may have swapped the controller or destroyed us.
        if (controller != ctl || destroyed()) return;
    }
}

void Animator::advance(float dt) {
    bind();
    // An event method that advances this animator again would recurse without end.
    if (!bound_ || advancing_) return;
    // Resets the flag on every way out, early returns included; left set, it would stop the
    // animator for good.
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(advancing_);
    AnimatorControllerRef ctl = controller;  // keeps the data alive through event calls
    float step = dt * speed;
    ++revision_;
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        const AnimatorLayer& layer = ctl->layers[li];
        LayerState& st = layers_[li];
        const AnimatorState& state = layer.states[static_cast<std::size_t>(st.state)];
        float len = stateLength(layer, st);
        float from = st.time;
        float to = from + step * state.speed;
        // A non-finite time would never recover, so the layer holds still instead.
        if (!std::isfinite(to)) to = from;
        st.time = to;
        if (st.previous >= 0) {
            // The state a cross-fade leaves runs on, drawn only: its events stay silent.
            const float previousStep = step * layer.states[static_cast<std::size_t>(st.previous)].speed;
            if (std::isfinite(previousStep)) st.previousTime += previousStep;
            // The fade follows the animator's speed but not the speed of either state.
            if (std::isfinite(step)) st.fadeTime += step;
            if (!(st.fadeTime < st.fadeDuration)) st.previous = -1;
        }
        // A layer of weight 0 moves on without calling events, and so does one whose time stands
        // still or runs backwards.
        bool fire = st.weight > 0 && state.clip >= 0 && to > from;
        if (fire) {
            const AnimationClip& clip = ctl->clips[static_cast<std::size_t>(state.clip)];
            if (!clip.loop) {
                // With length 1, a step from 0.9 to 1.1 covers 0.9 to 1.0 with the end included.
                // The next step starts past the end and is skipped, so the last event is not
                // repeated while the time keeps growing.
                if (from < len) fireEvents(ctl, clip, from, std::min(to, len), to >= len);
            } else {
                // The state's time is never wrapped, so fmod finds the place in the cycle. With
                // length 1, a step from 0.9 to 1.2 gives a = 0.9 and b = 1.2: the first pass
                // covers 0.9 to 1.0, the second 0 to 0.2.
                float a = std::fmod(from, len), b = a + (to - from);
                for (int wraps = 0; controller == ctl && !destroyed(); ++wraps) {
                    fireEvents(ctl, clip, a, std::min(b, len), false);
                    if (b < len || wraps >= kMaxWrapsPerAdvance) break;
                    a = 0;
                    b -= len;
                }
            }
            // An event may have made bind() rebuild layers_, and st would then refer to replaced
            // state; the rest of this advance is given up.
            if (controller != ctl || bound_ != ctl.get()) return;
        }
        // Counted in cycles, like exitTime: with a 2 s clip, an exitTime of 0.75 is reached at 1.5
        // s.
        float normalized = st.time / len;
        for (const auto& t : layer.transitions) {
            if (t.from != StateTransition::kAnyState && t.from != st.state) continue;
            // An any-state transition into the state already playing would restart it every frame.
            if (t.from == StateTransition::kAnyState && t.to == st.state) continue;
            if (t.hasExitTime && normalized < t.exitTime) continue;
            if (!conditionsHold(t)) continue;
            // Only the triggers of the transition taken are consumed. Layers share the values, so
            // a later layer in this same advance no longer sees them set.
            for (const auto& c : t.conditions)
                if (ctl->parameters[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
                    values_[static_cast<std::size_t>(c.parameter)].b = false;
            enter(st, t.to, t.duration);
            break;
        }
    }
}

void Animator::lateUpdate() { advance(static_cast<float>(world().time().deltaTime())); }

}  // namespace engine
