/*
 * Feeds a single thread from a queue guarded by mutex_. submit returns a future for its job;
 * stopping ends the loop only once the queue is empty.
 */
#include "sim/worker_thread.hpp"

namespace parkour::sim {

// The thread starts at once and uses the other members, so thread_ must stay declared last.
WorkerThread::WorkerThread() : thread_([this] { loop(); }) {}

WorkerThread::~WorkerThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::shared_future<void> WorkerThread::submit(std::function<void()> job) {
    std::packaged_task<void()> task(std::move(job));
    std::shared_future<void> done = task.get_future().share();
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(task));
    }
    wake_.notify_one();
    return done;
}

void WorkerThread::loop() {
    for (;;) {
        std::packaged_task<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and every queued job has run
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs outside the lock so that submit is not held up by a long job.
        job();  // an exception lands in the job's future
    }
}

}  // namespace parkour::sim
