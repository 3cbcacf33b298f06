#pragma once
// An animator controller: the parameters, clips and per-layer state machines
// that animators play. A controller is immutable once read and shared by every
// animator that uses it (skins hand theirs on to the next skin); each animator
// keeps its own parameter values, layer weights and current states.
//
// File form (data/animators/*.json, or inline in a scene field):
//   {"name": "Agent",
//    "parameters": [{"name": "WalkSpeed", "type": "float", "default": 0},
//                   {"name": "IsJumping", "type": "bool"}, {"name": "Attack", "type": "trigger"}],
//    "clips": [{"name": "Walk", "length": 1, "loop": true,
//               "events": [{"time": 0.5, "function": "Footstep", "int": 1}]}],
//    "layers": [{"name": "Base", "weight": 1, "default": "Idle",
//                "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk", "speed": 1}],
//                "transitions": [{"from": "Idle", "to": "Walk",
//                                 "when": [{"parameter": "WalkSpeed", "mode": "Greater", "threshold": 0.1}]},
//                                {"from": "Any", "to": "Idle", "exitTime": 1, "duration": 0.2}]}]}
// Condition modes: "If" and "IfNot" (bool, trigger), "Greater", "Less"
// (float, int), "Equals", "NotEqual" (int). "from": "Any" is the any-state.
// "duration" (seconds, default 0) cross-fades the drawn pose: the state
// machine switches at once, the source state's clip fades out over it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/result.hpp"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
std::string_view parameterTypeName(AnimatorParameterType t);  // "float", "int", "bool", "trigger"

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// A method call at a point of a clip. At most one argument is authored; the
// called method gets the one its parameter type asks for.
struct AnimationEvent {
    enum class Arg { None, Int, Float, String };
    float time = 0;  // seconds into the clip
    std::string functionName;
    Arg arg = Arg::None;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;  // sorted by time
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct TransitionCondition {
    ConditionMode mode = ConditionMode::If;
    int parameter = 0;  // index into the controller's parameters
    float threshold = 0;
};

struct StateTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index, or the any-state
    int to = 0;
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;  // normalized time of the source state
    float duration = 0;  // seconds the drawn pose cross-fades from the source state; 0 cuts
};

struct AnimatorState {
    std::string name;
    int clip = -1;  // -1: an empty state (it still counts time, one second a cycle)
    float speed = 1;
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<StateTransition> transitions;  // any-state ones first, then in file order
};

struct AnimatorController {
    std::string name;
    std::string source;  // the authored file path, empty when inline
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorLayer> layers;

    int parameterIndex(std::string_view name) const;  // -1 when absent
    int layerIndex(std::string_view name) const;
    int stateIndex(int layer, std::string_view name) const;
};

using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

// Reads and checks a controller; `where` names it in messages (the file).
Result<AnimatorControllerRef> parseAnimatorController(const nlohmann::json& j, const std::string& where);

}  // namespace engine
