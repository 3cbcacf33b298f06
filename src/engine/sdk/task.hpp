#pragma once
// An SDK's asynchronous result, as the game sees it: it ends once (completed,
// faulted with a message, or canceled), and continuations registered with
// continueWithOnMainThread run on the main thread after it ended, through the
// SDK's main-thread queue. A task that ends on the main thread runs its
// continuations at once; one that ends elsewhere posts them for the next drain.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/sdk/main_thread_queue.hpp"

namespace engine::sdk {

enum class TaskStatus { Running, Completed, Faulted, Canceled };

struct Unit {};

template <class T = Unit>
class Task {
public:
    using Continuation = std::function<void(const Task&)>;

    Task() = default;

    TaskStatus status() const { return state_ ? state_->get().status : TaskStatus::Canceled; }
    bool isCanceled() const { return status() == TaskStatus::Canceled; }
    bool isFaulted() const { return status() == TaskStatus::Faulted; }
    // Ended in any way, as the SDKs' own tasks say it.
    bool isCompleted() const { return status() != TaskStatus::Running; }
    bool isCompletedSuccessfully() const { return status() == TaskStatus::Completed; }
    T result() const { return state_ ? state_->get().result : T{}; }
    std::string error() const { return state_ ? state_->get().error : std::string("no task"); }

    void continueWithOnMainThread(Continuation fn) const {
        if (!state_) return;
        state_->addContinuation(std::move(fn), *this);
    }

private:
    template <class U>
    friend class TaskSource;

    struct Snapshot {
        TaskStatus status = TaskStatus::Running;
        T result{};
        std::string error;
    };
    class State {
    public:
        explicit State(const std::shared_ptr<MainThreadQueue>& q) : queue_(q) {}
        Snapshot get() const {
            std::lock_guard lock(mutex_);
            return snap_;
        }
        void addContinuation(Continuation fn, Task self) {
            {
                std::lock_guard lock(mutex_);
                if (snap_.status == TaskStatus::Running) {
                    continuations_.push_back(std::move(fn));
                    return;
                }
            }
            if (auto q = queue_.lock()) q->post([fn = std::move(fn), self] { fn(self); });
        }
        bool finish(TaskStatus status, T result, std::string error, const Task& self) {
            std::vector<Continuation> run;
            {
                std::lock_guard lock(mutex_);
                if (snap_.status != TaskStatus::Running) return false;
                snap_ = Snapshot{status, std::move(result), std::move(error)};
                run.swap(continuations_);
            }
            auto q = queue_.lock();
            if (!q) return true;  // the services are gone: nobody is left to call
            const bool inline_ = q->onMainThread();
            for (auto& fn : run) {
                if (inline_)
                    fn(self);
                else
                    q->post([fn = std::move(fn), self] { fn(self); });
            }
            return true;
        }

    private:
        // Weak: queued entries hold tasks, so a strong link would be a cycle.
        std::weak_ptr<MainThreadQueue> queue_;
        mutable std::mutex mutex_;
        Snapshot snap_;
        std::vector<Continuation> continuations_;
    };

    explicit Task(std::shared_ptr<State> s) : state_(std::move(s)) {}
    std::shared_ptr<State> state_;
};

// The back end's side of a task.
template <class T = Unit>
class TaskSource {
public:
    explicit TaskSource(const std::shared_ptr<MainThreadQueue>& queue)
        : task_(std::make_shared<typename Task<T>::State>(queue)) {}

    Task<T> task() const { return task_; }
    bool complete(T result = T{}) { return task_.state_->finish(TaskStatus::Completed, std::move(result), {}, task_); }
    bool fault(std::string message) { return task_.state_->finish(TaskStatus::Faulted, T{}, std::move(message), task_); }
    bool cancel() { return task_.state_->finish(TaskStatus::Canceled, T{}, {}, task_); }

private:
    Task<T> task_;
};

}  // namespace engine::sdk
