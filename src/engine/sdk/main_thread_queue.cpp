/*
 * Collects callbacks posted from any thread and runs the due ones on the thread that drains.
 * Posting appends under the mutex; a drain moves the due entries out, sorts them and runs them
 * with the mutex released, so a callback can post to the queue or query it without deadlock.
 * Entries whose worker is still busy can go back into the queue for a later drain.
 */
#include "engine/sdk/main_thread_queue.hpp"

#include <algorithm>
#include <chrono>
#include <exception>

namespace engine::sdk {

void MainThreadQueue::post(std::function<void()> fn, double due) {
    std::lock_guard lock(mutex_);
    entries_.push_back(Entry{nextSeq_++, due, std::move(fn), std::nullopt});
}

void MainThreadQueue::post(std::function<void()> fn, double due, std::shared_future<void> ready) {
    std::lock_guard lock(mutex_);
    entries_.push_back(Entry{nextSeq_++, due, std::move(fn), std::move(ready)});
}

std::size_t MainThreadQueue::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void MainThreadQueue::clear() {
    std::vector<Entry> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(entries_);
    }
    // Destroyed outside the lock: an entry's captures may post or clear again.
}

bool MainThreadQueue::onMainThread() const {
    std::lock_guard lock(mutex_);
    return !mainThread_ || *mainThread_ == std::this_thread::get_id();
}

void MainThreadQueue::drain(double now, const std::function<void(const char*)>& onError) {
    std::vector<Entry> due;
    {
        std::lock_guard lock(mutex_);
        mainThread_ = std::this_thread::get_id();
        if (entries_.empty()) return;
        // Entries still in the future stay in front; the due ones move to the tail, which is then
        // cut off. The 1e-9 slack absorbs rounding: at now = 2.0 an entry due at 2.0 runs and one
        // due at 2.5 stays.
        auto split = std::stable_partition(entries_.begin(), entries_.end(),
                                           [now](const Entry& e) { return e.due > now + 1e-9; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(entries_.end()));
        entries_.erase(split, entries_.end());
    }
    // Earlier due times first; equal ones in posting order.
    std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        // Position alone would not give posting order, since entries put back by an earlier drain
        // can land behind newer ones; seq survives the move and settles ties.
        return a.due < b.due || (a.due == b.due && a.seq < b.seq);
    });
    std::shared_ptr<const Settle> settle;
    {
        std::lock_guard lock(mutex_);
        settle = settle_;
    }
    std::vector<Entry> later;  // due, but their workers are still busy
    auto isReady = [](const std::shared_future<void>& f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    for (std::size_t i = 0; i < due.size(); ++i) {
        Entry& e = due[i];
        if (e.ready && !isReady(*e.ready)) {
            if (!settle) {
                later.push_back(std::move(e));
                continue;
            }
            // Waits with the mutex released, so workers can still post meanwhile.
            if (!settle->waitFor([&] { return isReady(*e.ready); })) {
                // Given up (the run is stopping): nothing after it runs out of order.
                later.insert(later.end(), std::make_move_iterator(due.begin() + static_cast<std::ptrdiff_t>(i)),
                             std::make_move_iterator(due.end()));
                break;
            }
        }
        // Calling an empty std::function would throw bad_function_call and be reported as an
        // error.
        if (!e.fn) continue;
        try {
            e.fn();
        } catch (const std::exception& ex) {
            if (onError) onError(ex.what());
        } catch (...) {
            if (onError) onError("unknown exception");
        }
    }
    if (!later.empty()) {
        std::lock_guard lock(mutex_);
        entries_.insert(entries_.end(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
    }
}

void MainThreadQueue::setSettle(std::shared_ptr<const Settle> settle) {
    std::lock_guard lock(mutex_);
    settle_ = std::move(settle);
}

}  // namespace engine::sdk
