#pragma once
// A parameterless notification whose subscriber list may be changed from any
// thread: each change builds a new list and swaps it in with a
// compare-and-swap loop; raising reads one snapshot.

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace parkour {

class StaticEvent {
public:
    using Listener = std::function<void()>;

    // Returns an id for Unsubscribe.
    int Subscribe(Listener l) {
        const int id = next_.fetch_add(1) + 1;
        update([&](List& list) { list.emplace_back(id, l); });
        return id;
    }
    void Unsubscribe(int id) {
        update([&](List& list) { std::erase_if(list, [id](auto& p) { return p.first == id; }); });
    }
    void Clear() { list_.store(nullptr); }
    bool HasSubscribers() const {
        auto l = list_.load();
        return l && !l->empty();
    }
    void Raise() const {
        auto l = list_.load();
        if (!l) return;
        for (const auto& [id, fn] : *l) fn();
    }

private:
    using List = std::vector<std::pair<int, Listener>>;
    template <class Change>
    void update(Change&& change) {
        auto current = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(current ? *current : List{});
            change(*next);
            std::shared_ptr<const List> replacement = std::move(next);
            if (list_.compare_exchange_weak(current, replacement)) return;
        }
    }
    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<int> next_{0};
};

}  // namespace parkour
