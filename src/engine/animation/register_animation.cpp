/*
 * Converts an animator controller between its scene field and a shared object, and exposes
 * Animator's fields and methods by name. A path is looked up in the asset cache first; on a miss
 * the file is resolved, read, parsed, stamped with its path and stored. Method arguments arrive as
 * a JSON array whose shape and types are checked before the Animator is touched, so a call refused
 * here changes nothing.
 */
#include "engine/animation/register_animation.hpp"

#include "engine/animation/animator.hpp"
#include "engine/animation/controller_codec.hpp"
#include "engine/core/json_text.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/scene/type_registry.hpp"

namespace engine {

Status FieldCodec<AnimatorControllerRef>::parse(const nlohmann::json& j, AnimatorControllerRef& out, ParseContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return Status::success();
    }
    if (j.is_object()) {
        // Inline controllers bypass the cache: each parse of one builds its own object.
        auto r = parseAnimatorController(j, "inline controller");
        if (!r) return r.error();
        out = r.value();
        return Status::success();
    }
    if (!j.is_string()) return Error{"expected a controller file, an inline controller or null, got " + describeJson(j)};
    std::string path = j.get<std::string>();
    // The assignment is deliberate: a hit fills out and ends the parse, while a miss leaves it
    // null, and it stays null if a later step fails.
    if ((out = ctx.assets.cachedAsset<const AnimatorController>("controller", path))) return Status::success();
    auto file = ctx.assets.resolve(path);
    if (!file) return file.error();
    std::string display = ctx.assets.displayName(path);
    auto doc = readJsonFile(file.value(), display);
    if (!doc) return doc.error();
    auto r = parseAnimatorController(doc.value(), display);
    if (!r) return r.error();
    // The parsed controller is const, so the path is set on a copy. This has to happen before the
    // copy is stored, because dump reads source from the shared object.
    auto ctl = std::make_shared<AnimatorController>(*r.value());
    ctl->source = path;
    out = std::move(ctl);
    ctx.assets.storeAsset("controller", path, out);
    return Status::success();
}

ojson FieldCodec<AnimatorControllerRef>::dump(const AnimatorControllerRef& v, const TypeRegistry&) {
    if (!v) return nullptr;
    return v->source.empty() ? ojson(v->name) : ojson(v->source);
}

namespace {
// Scene events and QA calls pass a name and a value: ["IsJumping", true].
template <class V, class Set>
auto namedSetter(Set set) {
    // V selects the JSON check and the conversion, set the Animator method to call. The integer
    // check refuses 1.0, while the float one accepts 1 as well as 1.5; neither takes true.
    return [set](Animator& a, const nlohmann::json& args) -> Status {
        if (!args.is_array() || args.size() != 2 || !args[0].is_string())
            return Error{"expected [parameter name, value]"};
        const auto& v = args[1];
        if constexpr (std::is_same_v<V, bool>) {
            if (!v.is_boolean()) return Error{"argument 2: expected true or false"};
        } else if constexpr (std::is_same_v<V, int>) {
            if (!v.is_number_integer()) return Error{"argument 2: expected an integer"};
        } else {
            if (!v.is_number()) return Error{"argument 2: expected a number"};
        }
        (a.*set)(args[0].get<std::string>(), v.get<V>());
        return Status::success();
    };
}
}  // namespace

void registerAnimationTypes(TypeRegistry& types) {
    types.component<Animator>("Animator")
        .field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .range(-100, 100)
        .method("SetTrigger", [](Animator& a, const nlohmann::json& args) -> Status {
            // A trigger takes only its name, so ["Attack"] passes and ["Attack", true] is refused.
            if (!args.is_array() || args.size() != 1 || !args[0].is_string()) return Error{"expected [trigger name]"};
            a.setTrigger(args[0].get<std::string>());
            return Status::success();
        })
        .method("SetBool", namedSetter<bool>(&Animator::setBool))
        .method("SetFloat", namedSetter<float>(&Animator::setFloat))
        .method("SetInteger", namedSetter<int>(&Animator::setInteger))
        .method("Play", [](Animator& a, const nlohmann::json& args) -> Status {
            if (!args.is_array() || args.size() != 1 || !args[0].is_string()) return Error{"expected [state name]"};
            a.play(args[0].get<std::string>());
            return Status::success();
        });
}

}  // namespace engine
