#pragma once
// Where SDK work finished off the main thread comes back to it. A back end
// posts a continuation with the real time at which it is due and, when a
// worker thread is still producing the result, the future that says when the
// result is ready. The world drains the queue once per frame, in its routine
// pass: every entry due by then runs, in posting order.
//
// An entry that is due but whose worker has not finished is handled by the
// queue's Settle policy: with one (the default, and headless runs) the drain
// waits for it, so each result arrives at the frame its latency says however
// the threads were timed, and a policy that gives up (a stop signal) leaves it
// and every later entry queued. With none (the window) the drain never waits:
// the entry stays queued for a later frame and the others run.

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/sdk/settle.hpp"

namespace engine::sdk {

class MainThreadQueue {
public:
    // From any thread. `due` is real time since start; 0 means the next drain.
    void post(std::function<void()> fn, double due = 0);
    void post(std::function<void()> fn, double due, std::shared_future<void> ready);

    // Main thread only: runs every entry due at `now`. Entries posted while
    // draining wait for the next drain, so a continuation never runs inside
    // the call that scheduled it. An entry that throws is reported through
    // `onError` and the others still run.
    void drain(double now, const std::function<void(const char*)>& onError = {});
    std::size_t size() const;
    // Drops every entry unrun (the services shut down; entries may hold them).
    void clear();
    // Whether the caller is the thread that drains (true before the first drain).
    bool onMainThread() const;
    // How a due entry whose worker is still busy is waited for; null: never.
    void setSettle(std::shared_ptr<const Settle> settle);

private:
    struct Entry {
        std::uint64_t seq = 0;
        double due = 0;
        std::function<void()> fn;
        std::optional<std::shared_future<void>> ready;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::uint64_t nextSeq_ = 1;
    std::optional<std::thread::id> mainThread_;
    std::shared_ptr<const Settle> settle_ = std::make_shared<Settle>();
};

}  // namespace engine::sdk
