#pragma once
// Timed routines: C++20 coroutines started on a component.
//
//   Routine SwitchLoop() {
//       while (true) {
//           co_await WaitForSeconds(switchTime);
//           co_await FadeToNextSprite(next);   // runs as a child, waits for it
//       }
//   }
//   switchCoroutine = startRoutine(SwitchLoop());
//
// Starting a routine runs its body at once, up to its first wait, inside the
// call that starts it. Waits never end in the frame they began: a wait of S
// game seconds resumes in the routine pass of the first later frame at which
// game time has advanced by at least S; real-time waits the same on real time;
// NextFrame resumes in the next frame's pass; a condition is tested once per
// frame. A routine ends when its body returns, when it is stopped by handle,
// when its component is destroyed or when its object is deactivated.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/time.hpp"

namespace engine {

class Component;
class GameObject;
class RoutineScheduler;

// What a suspended routine is waiting for.
struct RoutineWait {
    enum class Kind { None, GameSeconds, RealSeconds, NextFrame, Until, While, Routine };
    Kind kind = Kind::None;
    // Game or real time, in the clock's ticks, at which a timed wait is over.
    double due = 0;
    long long frame = 0;   // frame in which the wait began
    std::function<bool()> condition;
    std::uint64_t routine = 0;
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint64_t id = 0;
        RoutineWait wait;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using CoHandle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    CoHandle release() {
        CoHandle h = h_;
        h_ = nullptr;
        return h;
    }
    bool valid() const { return static_cast<bool>(h_); }

    // `co_await child()` inside a routine: start the child on the same owner
    // and resume when it has finished (at once if it finishes without waiting).
    bool await_ready() const noexcept { return !h_; }
    bool await_suspend(CoHandle parent);
    void await_resume() const noexcept {}

private:
    explicit Routine(CoHandle h) : h_(h) {}
    CoHandle h_;
};

// Handle to a started routine; it reads as not running once the routine ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    std::uint64_t id() const { return id_; }
    bool valid() const { return id_ != 0; }
    explicit operator bool() const { return valid(); }
    bool operator==(const RoutineHandle&) const = default;

    // `co_await handle`: wait until that routine has ended.
    bool await_ready() const noexcept { return id_ == 0; }
    bool await_suspend(Routine::CoHandle waiter) const;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

// Runs every routine of one world. Owned by the world; components reach it
// through Component::startRoutine.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Routine routine, Component* owner);
    void stop(RoutineHandle h);
    void stopAllOf(const Component* owner);
    void stopAllOf(const GameObject* object);  // the object's own components only
    bool running(RoutineHandle h) const;
    std::size_t count() const;

    // The routine pass of one frame.
    void update();

    const Time& time() const { return time_; }

private:
    friend class Routine;
    friend class RoutineHandle;
    struct Entry {
        std::uint64_t id = 0;
        Routine::CoHandle co;
        Handle<Component> owner;
        const Component* ownerKey = nullptr;
        const GameObject* objectKey = nullptr;
        bool running = false;  // on the stack right now
        bool stopped = false;
        bool done = false;
        std::vector<std::uint64_t> waiters;  // routines awaiting this one
    };

    Entry* find(std::uint64_t id) const;
    std::uint64_t startEntry(Routine::CoHandle co, Component* owner);
    void resume(Entry& e);
    void finish(Entry& e);
    bool waitOver(const Entry& e) const;
    void destroyEntry(Entry& e);
    void compact();

    const Time& time_;
    std::uint64_t nextId_ = 1;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<std::uint64_t, Entry*> byId_;
    int depth_ = 0;  // nested resume depth; compaction waits until it is 0
    bool ended_ = false;  // a routine ended since the last compaction
};

namespace detail {
// Starts a wait in the routine's own record, in place: most waits (a frame,
// some seconds) touch no condition, and a condition left by an earlier wait is
// dropped only when there is one.
inline RoutineWait& beginWait(Routine::CoHandle h, RoutineWait::Kind kind) {
    RoutineWait& w = h.promise().wait;
    w.kind = kind;
    w.frame = 0;
    if (auto* s = h.promise().scheduler) w.frame = s->time().frameCount();
    if (w.condition) w.condition = nullptr;
    return w;
}
}  // namespace detail

// Inline: the commonest wait, in every routine's loop.
inline void NextFrame::await_suspend(Routine::CoHandle h) const { detail::beginWait(h, RoutineWait::Kind::NextFrame); }

}  // namespace engine
