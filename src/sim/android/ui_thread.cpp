/*
 * Runs posted tasks one at a time, in order, on a thread started by the constructor. post() and
 * the destructor wake loop(), which signals waitIdle() once the queue is empty. The queue and both
 * flags are guarded by mutex_.
 */
#include "sim/android/ui_thread.hpp"

namespace sim::android {

UiThread::UiThread() : thread_([this] { loop(); }) {}

UiThread::~UiThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void UiThread::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void UiThread::waitIdle() {
    // A task that waited here for itself would never see busy_ fall.
    if (isCurrent()) return;
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return tasks_.empty() && !busy_; });
}

void UiThread::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) return;  // stopping, nothing left
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        busy_ = true;
        // Unlocked while the task runs, so that it can call post() without deadlocking.
        lock.unlock();
        task();  // tasks catch their own failures (SimAndroid::postTask)
        task = nullptr;  // captured objects die on this thread, before idle is reported
        lock.lock();
        busy_ = false;
        if (tasks_.empty()) idle_.notify_all();
    }
}

}  // namespace sim::android
