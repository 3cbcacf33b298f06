/*
 * Holds delayed calls in request order and runs the due ones from update(). Both add() forms fix
 * the due tick and the requesting frame up front. Cancelling and running only mark an entry, and
 * the sweep at the end of update() is the one place that erases, so indexes stay valid while calls
 * run.
 */
#include "engine/core/invoke_queue.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/logger.hpp"
#include "engine/core/time.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/type_catalog.hpp"

namespace engine {

void InvokeQueue::add(Component* owner, std::string method, double delay) {
    entries_.push_back({Handle<Component>(owner), owner, std::move(method), {}, time_.gameTicks() + static_cast<double>(time_.ticksFor(delay)),
                        time_.frameCount(), false});
}

void InvokeQueue::add(Component* owner, std::function<void()> fn, double delay) {
    entries_.push_back(
        {Handle<Component>(owner), owner, {}, std::move(fn), time_.gameTicks() + static_cast<double>(time_.ticksFor(delay)), time_.frameCount(), false});
}

// Matches by the stored address, not the handle, so it compares without needing the component to
// be alive. It drops all of the owner's waiting calls, named or callable.
void InvokeQueue::cancel(const Component* owner) {
    for (auto& e : entries_)
        if (e.key == owner) e.cancelled = true;
}

bool InvokeQueue::pending(const Component* owner) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == owner && !e.cancelled; });
}

void InvokeQueue::update() {
    // Calls added while running wait for a later frame: iterate a fixed count.
    std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (entries_[i].cancelled) continue;
        // Both tests must pass: a call requested in frame 10 is skipped while the count is still
        // 10, even if its tick is reached, and can first run in frame 11.
        if (time_.frameCount() <= entries_[i].frame || time_.gameTicks() < entries_[i].due) continue;
        // Set before the call, so pending() no longer counts this entry while it runs.
        entries_[i].cancelled = true;  // one-shot; marks it for removal
        Component* c = entries_[i].owner.get();
        if (!c) continue;
        if (entries_[i].fn) {
            auto fn = entries_[i].fn;  // the vector may grow while it runs
            try {
                fn();
            } catch (const std::exception& e) {
                c->runtime().logger().exception(std::string("Invoked call failed: ") + e.what());
            }
        } else {
            std::string method = entries_[i].method;
            Status s = c->runtime().typeCatalog().invoke(*c, method, nlohmann::json::array());
            if (!s) c->runtime().logger().error("Invoke of \"" + method + "\" failed: " + s.error().message);
        }
    }
    // Also removes entries that cancel() marked during the loop.
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

}  // namespace engine
