#pragma once
// The simulated Android UI thread: a real second thread that runs posted
// tasks in order, as Android's main looper does. The game's main thread posts
// (runOnUiThread) and, to keep headless runs repeatable, waits until the
// thread is idle at fixed points of the frame (see docs/android.md).

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace sim::android {

class UiThread {
public:
    UiThread();
    ~UiThread();  // runs what is queued, then stops
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;

    void post(std::function<void()> task);
    // Blocks until every task posted so far has run (at once on the UI thread itself).
    void waitIdle();
    bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void loop();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> tasks_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace sim::android
