#pragma once
// The listeners of one SDK event source. Delivery walks a snapshot, so a
// callback may subscribe or unsubscribe (itself included) without disturbing
// the walk; an entry unsubscribed during the walk is not called.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/sdk/ad_common/subscription.hpp"

namespace engine::sdk {

template <class Callbacks>
class CallbackList {
public:
    CallbackList() : state_(std::make_shared<State>()) {}

    Subscription add(Callbacks callbacks) {
        auto entry = std::make_shared<Entry>(Entry{std::move(callbacks), true});
        state_->entries.push_back(entry);
        std::weak_ptr<State> weakState = state_;
        std::weak_ptr<Entry> weakEntry = entry;
        return Subscription([weakState, weakEntry] {
            auto e = weakEntry.lock();
            if (!e) return;
            e->alive = false;
            if (auto s = weakState.lock()) std::erase(s->entries, e);
        });
    }

    // Calls `fn(callbacks)` for every live listener, in subscription order.
    template <class Fn>
    void each(Fn&& fn) const {
        auto snapshot = state_->entries;
        for (const auto& e : snapshot)
            if (e->alive) fn(e->callbacks);
    }

    std::size_t size() const { return state_->entries.size(); }

private:
    struct Entry {
        Callbacks callbacks;
        bool alive = true;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine::sdk
