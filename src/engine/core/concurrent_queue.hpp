#pragma once
// A first-in first-out queue that any thread may push to and any thread may
// pop from, one item at a time. Work posted from other threads to be run on
// the main thread goes through one (the direct ad-network controller's
// request queue): the order of pushes is the order of pops.

#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace engine {

template <class T>
class ConcurrentQueue {
public:
    void push(T item) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
    }
    // The oldest item, or nothing when the queue is empty.
    std::optional<T> tryPop() {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return std::nullopt;
        std::optional<T> out(std::move(items_.front()));
        items_.pop_front();
        return out;
    }

private:
    std::mutex mutex_;
    std::deque<T> items_;
};

}  // namespace engine
