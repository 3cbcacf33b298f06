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
#include "engine/core/packed_pool.hpp"
#include "engine/core/time.hpp"

namespace engine {

class Component;
class GameObject;
class RoutineScheduler;

namespace detail {
struct RoutineRecord;
}

// What a suspended routine is waiting for: the part the routine pass reads.
// A condition and an awaited routine are kept in the routine's record.
struct RoutineWait {
    enum class Kind : std::uint8_t { None, GameSeconds, RealSeconds, NextFrame, Until, While, Routine };
    Kind kind = Kind::None;
    bool hasCondition = false;  // the record holds a condition to drop at the next wait
    long long frame = 0;        // frame in which the wait began (set as the routine resumes)
    // Game or real time, in the clock's ticks, at which a timed wait is over.
    double due = 0;
};

class [[nodiscard]] Routine {
public:
    // What the routine pass reads lives in the coroutine frame, beside what
    // the frame's resume touches anyway, and frames are packed like
    // components: a pass over many routines reads about one small record
    // each. The rest (id, owner, condition, waiters) is in the scheduler's
    // record of the routine. Set by the scheduler when the routine starts.
    struct promise_type {
        bool running = false;    // on the stack right now
        bool stopped = false;    // ends when it next suspends
        std::uint32_t slot = 0;  // its place in the scheduler's list
        RoutineWait wait;
        const detail::Anchor* owner = nullptr;  // its component's, kept alive by the record
        const Time* time = nullptr;  // the scheduler's clock, read by every wait
        RoutineScheduler* scheduler = nullptr;
        detail::RoutineRecord* record = nullptr;

        bool ownerAlive() const { return owner && owner->target; }
        static void* operator new(std::size_t size) { return detail::allocatePacked(size); }
        static void operator delete(void* p, std::size_t size) noexcept { detail::freePacked(p, size); }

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

namespace detail {
// A routine's colder state, kept by the scheduler under its id: read when the
// routine starts, ends or is stopped, and by waits on a condition or a routine.
struct RoutineRecord {
    std::uint64_t id = 0;
    Routine::CoHandle co;
    Handle<Component> owner;
    const Component* ownerKey = nullptr;
    const GameObject* objectKey = nullptr;
    std::uint64_t awaited = 0;  // the routine a Routine wait is for
    std::function<bool()> condition;
    std::vector<std::uint64_t> waiters;  // routines awaiting this one
};
}  // namespace detail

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
    using Promise = Routine::promise_type;

    // The routine with this id, while it has not ended.
    detail::RoutineRecord* find(std::uint64_t id);
    const detail::RoutineRecord* find(std::uint64_t id) const;
    std::uint64_t startEntry(Routine::CoHandle co, Component* owner);
    void resume(Promise& p, long long now);
    void finish(Promise& p);
    bool waitOver(const Promise& p) const;
    // Ends the routine: its slot empties and its frame (with its locals) is freed.
    void destroyRoutine(Promise& p);
    void compact();

    const Time& time_;
    std::uint64_t nextId_ = 1;
    // One coroutine handle per routine in start order, empty once it ended:
    // a dense array the pass walks, fetching the frames ahead.
    std::vector<Routine::CoHandle> slots_;
    std::size_t emptySlots_ = 0;
    std::unordered_map<std::uint64_t, detail::RoutineRecord> byId_;  // nodes stay put: promises point at them
    int passDepth_ = 0;  // update() calls under way (a routine may run a frame)
};

namespace detail {
void dropCondition(Routine::promise_type& p);

// Starts a wait in the routine's frame, in place: most waits (a frame, some
// seconds) touch nothing else, and a condition left by an earlier wait is
// dropped only when there is one. The frame it began in was noted by the
// scheduler when it resumed the routine, the only time a wait can begin.
inline RoutineWait& beginWait(Routine::CoHandle h, RoutineWait::Kind kind) {
    Routine::promise_type& p = h.promise();
    RoutineWait& w = p.wait;
    w.kind = kind;
    if (w.hasCondition) dropCondition(p);
    return w;
}
}  // namespace detail

// Inline: the commonest wait, in every routine's loop.
inline void NextFrame::await_suspend(Routine::CoHandle h) const { detail::beginWait(h, RoutineWait::Kind::NextFrame); }

}  // namespace engine
