// The persistent half of event lists: calls authored in scene files, run
// through the target world's type registry.

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/event_list.hpp"
#include "engine/core/logger.hpp"
#include "engine/core/runtime.hpp"
#include "engine/scene/type_registry.hpp"

namespace engine::detail {

nlohmann::json toEventArgument(GameObject* o) {
    if (!o) return nullptr;
    // The id finds this very object even when a sibling has the same name,
    // and nothing once it is gone; the path is for messages.
    return {{"object", o->path()}, {"instance", o->instanceId()}};
}

void refuseReentry(const Handle<Component>& owner, const std::string& field) {
    if (Component* c = owner.get()) {
        Runtime& w = c->runtime();
        w.logger().warning("event list \"" + c->gameObject().path() + "\" " + TypeRegistry::of(w).nameOf(*c) + "." + field +
                           " is already running: the call back into it is skipped");
    } else {
        logger().warning("an event list" + (field.empty() ? std::string() : " " + field) +
                         " is already running: the call back into it is skipped");
    }
}

void invokePersistent(const PersistentCall& call, const nlohmann::json* dynamicArg) {
    GameObject* target = call.target.get();
    // An object that is gone, or going at the end of this frame, has nothing
    // left to do: a button wired to a closed panel must not log an error.
    if (!target || target->destroyed()) return;
    Runtime& world = target->runtime();
    const TypeRegistry& types = TypeRegistry::of(world);
    std::string where = "event call to \"" + target->path() + "\" " + call.component + "." + call.method;
    Component* c = types.findComponent(*target, call.component);
    if (!c) {
        world.logger().error(where + ": the object has no " + call.component + " component");
        return;
    }
    nlohmann::json args = nlohmann::json::array();
    if (call.dynamic) {
        if (!dynamicArg) {
            world.logger().error(where + ": asks for the event's argument, but this event passes none");
            return;
        }
        args.push_back(*dynamicArg);
    } else if (call.argument) {
        args.push_back(*call.argument);
    }
    Status s = types.invoke(*c, call.method, args);
    if (!s) world.logger().error(where + ": " + s.error().message);
}

void invokePersistentWith(const PersistentCall& call, GameObject* arg) {
    nlohmann::json j = toEventArgument(arg);
    invokePersistent(call, &j);
}

template <class T>
void invokeWithValue(const PersistentCall& call, const T& arg) {
    nlohmann::json j = arg;
    invokePersistent(call, &j);
}
void invokePersistentWith(const PersistentCall& call, bool arg) { invokeWithValue(call, arg); }
void invokePersistentWith(const PersistentCall& call, long long arg) { invokeWithValue(call, arg); }
void invokePersistentWith(const PersistentCall& call, double arg) { invokeWithValue(call, arg); }
void invokePersistentWith(const PersistentCall& call, const std::string& arg) { invokeWithValue(call, arg); }

}  // namespace engine::detail
