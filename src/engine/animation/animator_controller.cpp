/*
 * Turns the JSON description of an animator controller into the checked, index-based data that
 * Animator plays. Parameters are read first, then clips, then layers, because states name clips
 * and transitions name parameters and states; each name is replaced by its position in the
 * matching list. Reading stops at the first error, which is returned in place of a controller, so
 * a half-read one never gets out. The animator uses the stored indices without checking them
 * again, so a new kind of reference has to be resolved and refused here.
 */
#include "engine/animation/animator_controller.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/scene/asset_fields.hpp"
#include "engine/scene/field_codec.hpp"

namespace engine {

// Gives the same words readParameter() accepts as "type", so messages match what the file says.
std::string_view parameterTypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// An exact, case-sensitive match that gives the first hit. The parser uses the -1 both to refuse
// unknown names and to see that a new name is still free.
int AnimatorController::parameterIndex(std::string_view n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::layerIndex(std::string_view n) const {
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == n) return static_cast<int>(i);
    return -1;
}

// Takes any layer number and answers -1 for one out of range, so callers need no check of their
// own. While a layer is being read it finds just the states added so far.
int AnimatorController::stateIndex(int layer, std::string_view n) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

namespace {

// Names for messages: "Idle, Walk".
template <class V>
std::string namesOf(const V& items) {
    std::string out;
    for (const auto& x : items) out += (out.empty() ? "" : ", ") + x.name;
    // Keeps a message readable when there is nothing to list, as in "(clips: none)".
    return out.empty() ? "none" : out;
}

Status readParameter(const AssetFields& f, AnimatorParameter& p) {
    if (Status s = f.check({"name", "type", "default"}); !s) return s;
    if (Status s = f.text("name", p.name, true); !s) return s;
    std::string type;
    if (Status s = f.text("type", type, true); !s) return s;
    if (type == "float") p.type = AnimatorParameterType::Float;
    else if (type == "int") p.type = AnimatorParameterType::Int;
    else if (type == "bool") p.type = AnimatorParameterType::Bool;
    else if (type == "trigger") p.type = AnimatorParameterType::Trigger;
    else return f.error("type", "\"" + type + "\" is not a parameter type (valid: float, int, bool, trigger)");
    // Without a "default" the parameter keeps the value its struct starts with.
    if (!f.has("default")) return Status::success();
    switch (p.type) {
        case AnimatorParameterType::Float: return f.number("default", p.defaultFloat, -1e9f, 1e9f);
        case AnimatorParameterType::Int: return f.integer("default", p.defaultInt);
        case AnimatorParameterType::Bool: return f.boolean("default", p.defaultBool);
        // An error rather than a silent skip: a trigger marks a moment and is used up by the
        // transition it starts, so a starting value is refused.
        case AnimatorParameterType::Trigger: return f.error("default", "a trigger has no default");
    }
    return Status::success();
}

// Needs the clip's final length, which is the upper limit for the event's time.
Status readEvent(const AssetFields& f, AnimationEvent& e, float clipLength) {
    if (Status s = f.check({"time", "function", "int", "float", "string"}); !s) return s;
    if (Status s = f.number("time", e.time, 0, clipLength, true); !s) return s;
    if (Status s = f.text("function", e.functionName, true); !s) return s;
    if (e.functionName.empty()) return f.error("function", "empty method name");
    // Counts the keys present, not their values: an event with "int": 0 and "float": 0 counts 2
    // and is refused. Only one can be allowed because arg records a single kind.
    int given = int(f.has("int")) + int(f.has("float")) + int(f.has("string"));
    if (given > 1) return Error{f.where() + ": give at most one of \"int\", \"float\" and \"string\""};
    if (f.has("int")) {
        e.arg = AnimationEvent::Arg::Int;
        return f.integer("int", e.intParameter);
    }
    if (f.has("float")) {
        e.arg = AnimationEvent::Arg::Float;
        return f.number("float", e.floatParameter, -1e9f, 1e9f);
    }
    if (f.has("string")) {
        e.arg = AnimationEvent::Arg::String;
        return f.text("string", e.stringParameter);
    }
    return Status::success();
}

// The length is read before the events, since each event's time is checked against it.
Status readClip(const AssetFields& f, AnimationClip& c) {
    if (Status s = f.check({"name", "length", "loop", "events"}); !s) return s;
    if (Status s = f.text("name", c.name, true); !s) return s;
    // A floor on the length keeps a looping clip from wrapping without end in one frame.
    if (Status s = f.number("length", c.length, 0.001f, 1e6f); !s) return s;
    if (Status s = f.boolean("loop", c.loop); !s) return s;
    auto events = f.list("events");
    if (!events) return events.error();
    for (std::size_t i = 0; i < events.value()->size(); ++i) {
        AnimationEvent e;
        if (Status s = readEvent(AssetFields((*events.value())[i], f.at("events", i)), e, c.length); !s) return s;
        c.events.push_back(std::move(e));
    }
    // Animator::fireEvents() walks the list from front to back, so sorting by time makes events
    // come in playing order within a step. The sort is stable: events written at 0.5, 0.2 and 0.5
    // end up as 0.2 and then the two at 0.5 in their written order.
    std::stable_sort(c.events.begin(), c.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return Status::success();
}

// Resolves the parameter by name, so the controller's parameters must be complete by now. The type
// check further down also needs the index found here.
Status readCondition(const AssetFields& f, const AnimatorController& ctl, TransitionCondition& c) {
    if (Status s = f.check({"parameter", "mode", "threshold"}); !s) return s;
    std::string name, mode;
    if (Status s = f.text("parameter", name, true); !s) return s;
    c.parameter = ctl.parameterIndex(name);
    if (c.parameter < 0)
        return f.error("parameter", "no parameter \"" + name + "\" (parameters: " + namesOf(ctl.parameters) + ")");
    if (Status s = f.text("mode", mode, true); !s) return s;
    static const std::pair<std::string_view, ConditionMode> modes[] = {
        {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot}, {"Greater", ConditionMode::Greater},
        {"Less", ConditionMode::Less},       {"Equals", ConditionMode::Equals}, {"NotEqual", ConditionMode::NotEqual}};
    bool found = false;
    for (auto& [n, m] : modes)
        if (n == mode) {
            c.mode = m;
            found = true;
        }
    if (!found) return f.error("mode", "\"" + mode + "\" is not a mode (valid: If, IfNot, Greater, Less, Equals, NotEqual)");
    // If and IfNot need a bool or a trigger, Equals and NotEqual an int, Greater and Less an int
    // or a float. This mirrors Animator::conditionsHold(), which reads a different member of the
    // value for each group: Equals on a float would look at the integer member, which setFloat()
    // never writes. So "Equals" on a float "speed" is refused, while "Greater" is accepted.
    auto type = ctl.parameters[static_cast<std::size_t>(c.parameter)].type;
    bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    bool fits = (c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot) ? flag
                : (c.mode == ConditionMode::Equals || c.mode == ConditionMode::NotEqual) ? type == AnimatorParameterType::Int
                                                                                           : !flag;
    if (!fits)
        return f.error("mode", "\"" + mode + "\" does not apply to the " + std::string(parameterTypeName(type)) +
                                   " parameter \"" + name + "\"");
    // Read for every mode, though If and IfNot do not use it. The limits also keep the conversion
    // to int for Equals and NotEqual within range.
    return f.number("threshold", c.threshold, -1e9f, 1e9f);
}

// Expects the states of this layer to be complete, since both ends are looked up there; a
// transition cannot lead into another layer.
Status readTransition(const AssetFields& f, const AnimatorController& ctl, int layer, StateTransition& t) {
    if (Status s = f.check({"from", "to", "when", "exitTime", "duration"}); !s) return s;
    std::string from, to;
    if (Status s = f.text("from", from, true); !s) return s;
    if (Status s = f.text("to", to, true); !s) return s;
    const auto& states = ctl.layers[static_cast<std::size_t>(layer)].states;
    // "Any" is tested before the state names, so as a source it means every state even if a state
    // bears that name. As a target it has no special meaning.
    if (from == "Any") {
        t.from = StateTransition::kAnyState;
    } else if ((t.from = ctl.stateIndex(layer, from)) < 0) {
        return f.error("from", "no state \"" + from + "\" (states: " + namesOf(states) + ", or Any)");
    }
    if ((t.to = ctl.stateIndex(layer, to)) < 0)
        return f.error("to", "no state \"" + to + "\" (states: " + namesOf(states) + ")");
    // The presence of the key is what counts, so an exitTime of 0 is still an exit time: it
    // satisfies the rule at the end of this function and lets the transition go as early as the
    // first advance.
    if (f.has("exitTime")) {
        t.hasExitTime = true;
        if (Status s = f.number("exitTime", t.exitTime, 0, 1e6f); !s) return s;
    }
    // A duration of 0 makes Animator::enter() cut straight to the new state; above 0 it is the
    // length of the cross-fade in seconds.
    if (f.has("duration"))
        if (Status s = f.number("duration", t.duration, 0, 60); !s) return s;
    auto when = f.list("when");
    if (!when) return when.error();
    // Conditions are joined by "and". For an "or", the file needs two transitions with the same
    // ends.
    for (std::size_t i = 0; i < when.value()->size(); ++i) {
        TransitionCondition c;
        if (Status s = readCondition(AssetFields((*when.value())[i], f.at("when", i)), ctl, c); !s) return s;
        t.conditions.push_back(c);
    }
    // Without either it would fire every frame.
    if (t.conditions.empty() && !t.hasExitTime)
        return Error{f.where() + ": a transition needs \"when\" conditions or an \"exitTime\""};
    return Status::success();
}

// Fills the layer in place at ctl.layers[index] instead of building it apart, because stateIndex()
// and readTransition() look the states up through the controller.
Status readLayer(const AssetFields& f, AnimatorController& ctl, int index) {
    if (Status s = f.check({"name", "weight", "default", "states", "transitions"}); !s) return s;
    AnimatorLayer& layer = ctl.layers[static_cast<std::size_t>(index)];
    if (Status s = f.text("name", layer.name, true); !s) return s;
    if (Status s = f.number("weight", layer.defaultWeight, 0, 1); !s) return s;
    auto states = f.list("states");
    if (!states) return states.error();
    // The default state below is taken from the front of this list, and the animator always has a
    // current state in each layer.
    if (states.value()->empty()) return f.error("states", "a layer needs at least one state");
    for (std::size_t i = 0; i < states.value()->size(); ++i) {
        AssetFields sf((*states.value())[i], f.at("states", i));
        if (Status s = sf.check({"name", "clip", "speed"}); !s) return s;
        AnimatorState st;
        if (Status s = sf.text("name", st.name, true); !s) return s;
        // Names are resolved to the first match, so a second state of the same name could never be
        // reached. The check comes before the state is added, or it would find itself.
        if (ctl.stateIndex(index, st.name) >= 0) return sf.error("name", "a second state \"" + st.name + "\"");
        std::string clip;
        if (Status s = sf.text("clip", clip); !s) return s;
        // A state may go without a clip; the animator then treats it as one second long and calls
        // no events for it.
        if (!clip.empty()) {
            auto it = std::find_if(ctl.clips.begin(), ctl.clips.end(), [&](const AnimationClip& c) { return c.name == clip; });
            if (it == ctl.clips.end())
                return sf.error("clip", "no clip \"" + clip + "\" (clips: " + namesOf(ctl.clips) + ")");
            st.clip = static_cast<int>(it - ctl.clips.begin());
        }
        // A negative speed runs the state backwards, and while its time falls the animator calls
        // no clip events.
        if (Status s = sf.number("speed", st.speed, -100, 100); !s) return s;
        layer.states.push_back(std::move(st));
    }
    // Starts out as the first state's name, so a layer without "default" begins there.
    std::string def = layer.states.front().name;
    if (Status s = f.text("default", def); !s) return s;
    if ((layer.defaultState = ctl.stateIndex(index, def)) < 0)
        return f.error("default", "no state \"" + def + "\" (states: " + namesOf(layer.states) + ")");
    auto transitions = f.list("transitions");
    if (!transitions) return transitions.error();
    for (std::size_t i = 0; i < transitions.value()->size(); ++i) {
        StateTransition t;
        if (Status s = readTransition(AssetFields((*transitions.value())[i], f.at("transitions", i)), ctl, index, t); !s)
            return s;
        layer.transitions.push_back(std::move(t));
    }
    // The animator takes the first transition that passes, so moving the any-state ones to the
    // front gives them priority wherever they stand in the file. Order within each group is kept:
    // Walk to Idle, Any to Jump, Walk to Run becomes Any to Jump, Walk to Idle, Walk to Run.
    std::stable_partition(layer.transitions.begin(), layer.transitions.end(),
                          [](const StateTransition& t) { return t.from == StateTransition::kAnyState; });
    return Status::success();
}

}  // namespace

// The `where` text is the starting point for the positions named in error messages; f.at() extends
// it for each list entry.
Result<AnimatorControllerRef> parseAnimatorController(const nlohmann::json& j, const std::string& where) {
    AssetFields f(j, where);
    if (Status s = f.check({"name", "parameters", "clips", "layers"}); !s) return s.error();
    auto ctl = std::make_shared<AnimatorController>();
    if (Status s = f.text("name", ctl->name); !s) return s.error();
    auto params = f.list("parameters");
    if (!params) return params.error();
    for (std::size_t i = 0; i < params.value()->size(); ++i) {
        AnimatorParameter p;
        AssetFields pf((*params.value())[i], f.at("parameters", i));
        if (Status s = readParameter(pf, p); !s) return s.error();
        // Conditions and the animator's setters find a parameter by name, so a second one of the
        // same name would never be used.
        if (ctl->parameterIndex(p.name) >= 0) return pf.error("name", "a second parameter \"" + p.name + "\"");
        ctl->parameters.push_back(std::move(p));
    }
    auto clips = f.list("clips");
    if (!clips) return clips.error();
    for (std::size_t i = 0; i < clips.value()->size(); ++i) {
        AnimationClip c;
        AssetFields cf((*clips.value())[i], f.at("clips", i));
        if (Status s = readClip(cf, c); !s) return s.error();
        for (const auto& other : ctl->clips)
            if (other.name == c.name) return cf.error("name", "a second clip \"" + c.name + "\"");
        ctl->clips.push_back(std::move(c));
    }
    auto layers = f.list("layers");
    if (!layers) return layers.error();
    if (layers.value()->empty()) return f.error("layers", "a controller needs at least one layer");
    // All layers are created before the first is read, so the vector does not grow while
    // readLayer() holds a reference into it.
    ctl->layers.resize(layers.value()->size());
    for (std::size_t i = 0; i < layers.value()->size(); ++i)
        if (Status s = readLayer(AssetFields((*layers.value())[i], f.at("layers", i)), *ctl, static_cast<int>(i)); !s)
            return s.error();
    return AnimatorControllerRef(std::move(ctl));
}

}  // namespace engine
