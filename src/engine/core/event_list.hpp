#pragma once
// Event lists: what a button click, an animation event or a trigger volume
// calls. A scene can author persistent calls (target object, component type,
// method name, optional static argument, or the event's own argument), and
// code can add listeners at run time. Invoking calls the persistent calls in
// order, then the run-time listeners. A persistent call whose target is gone
// is skipped quietly. A list never runs inside itself: a button whose click
// presses itself, or a cycle of lists across objects, is refused with a
// warning at the first call back into a running list, and the frame goes on.

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/handle.hpp"
#include "engine/core/optional_json.hpp"

namespace engine {

class Component;
class GameObject;

struct PersistentCall {
    Handle<GameObject> target;
    std::string targetPath;  // as authored, for messages
    std::string component;   // registered component type name
    std::string method;
    OptionalJson argument;                   // static argument
    bool dynamic = false;                    // pass the event's own argument
};

namespace detail {
// Runs one persistent call through the target world's type registry; an
// unknown method or a bad argument is logged, never thrown.
void invokePersistent(const PersistentCall& call, const nlohmann::json* dynamicArg);
nlohmann::json toEventArgument(GameObject* o);
// The same with the event's own argument (used only by calls that ask for it).
void invokePersistentWith(const PersistentCall& call, GameObject* arg);
void invokePersistentWith(const PersistentCall& call, bool arg);
void invokePersistentWith(const PersistentCall& call, long long arg);
void invokePersistentWith(const PersistentCall& call, double arg);
void invokePersistentWith(const PersistentCall& call, const std::string& arg);

template <class A>
void invokePersistentWithEventArg(const PersistentCall& call, const A& arg) {
    if constexpr (std::is_same_v<A, bool>)
        invokePersistentWith(call, static_cast<bool>(arg));
    else if constexpr (std::is_integral_v<A>)
        invokePersistentWith(call, static_cast<long long>(arg));
    else if constexpr (std::is_floating_point_v<A>)
        invokePersistentWith(call, static_cast<double>(arg));
    else if constexpr (std::is_convertible_v<A, GameObject*>)
        invokePersistentWith(call, static_cast<GameObject*>(arg));
    else
        invokePersistentWith(call, std::string(arg));
}
// The warning for a call back into a running list; `owner` may be gone or unset.
void refuseReentry(const Handle<Component>& owner, const std::string& field);

// Whether a list is running. A copy of a list is a different list: the flag
// is not copied with it.
struct RunningFlag {
    bool on = false;
    RunningFlag() = default;
    RunningFlag(const RunningFlag&) {}
    RunningFlag& operator=(const RunningFlag&) { return *this; }
};
}  // namespace detail

template <class... Args>
class BasicEventList {
public:
    using Listener = std::function<void(Args...)>;

    // Returns a token for removeListener (tokens are never reused by a list).
    std::size_t addListener(Listener l) {
        listeners_.push_back({++lastToken_, std::move(l)});
        return lastToken_;
    }
    // Removes the listener added under `token`; an unknown token changes nothing.
    void removeListener(std::size_t token) {
        std::erase_if(listeners_, [token](const auto& e) { return e.first == token; });
    }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Who holds the list, for messages: a scene or template sets it when it
    // fills the field.
    void setOwner(Component& owner, std::string field) {
        owner_ = Handle<Component>(&owner);
        field_ = std::move(field);
    }

    void invoke(Args... args) const {
        if (running_.on) {
            detail::refuseReentry(owner_, field_);
            return;
        }
        running_.on = true;
        struct Done {
            bool& on;
            ~Done() { on = false; }
        } done{running_.on};
        // Copies: a call may change the list it came from.
        auto calls = persistent;
        for (auto& c : calls) {
            if constexpr (sizeof...(Args) == 1) {
                if (c.dynamic)
                    detail::invokePersistentWithEventArg(c, args...);
                else
                    detail::invokePersistent(c, nullptr);
            } else {
                detail::invokePersistent(c, nullptr);
            }
        }
        auto ls = listeners_;
        for (auto& l : ls) l.second(args...);
    }

    std::vector<PersistentCall> persistent;

private:
    std::vector<std::pair<std::size_t, Listener>> listeners_;
    std::size_t lastToken_ = 0;
    Handle<Component> owner_;
    std::string field_;
    mutable detail::RunningFlag running_;
};

using EventList = BasicEventList<>;

}  // namespace engine
