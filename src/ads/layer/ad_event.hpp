#pragma once
// A static multicast notification of the ad controller that any code may
// subscribe to and unsubscribe from. Main thread only. Raising walks a copy
// of the list: a listener may subscribe or unsubscribe while it runs, and the
// change counts from the next raise.

#include <functional>
#include <utility>
#include <vector>

namespace parkour {

template <class... Args>
class AdEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for Unsubscribe.
    int Subscribe(Listener l) {
        listeners_.emplace_back(++nextId_, std::move(l));
        return nextId_;
    }
    void Unsubscribe(int id) {
        std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
    }
    bool HasSubscribers() const { return !listeners_.empty(); }
    void Raise(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& [id, fn] : snapshot)
            if (fn) fn(args...);
    }
    void Clear() { listeners_.clear(); }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 0;
};

}  // namespace parkour
