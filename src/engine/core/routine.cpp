#include "engine/core/routine.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/logger.hpp"
#include "engine/core/time.hpp"

namespace engine {

namespace {
using detail::beginWait;
}  // namespace

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        logger().exception(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        logger().exception("Routine ended by an unknown exception");
    }
}

void WaitForSeconds::await_suspend(Routine::CoHandle h) const {
    RoutineWait& w = beginWait(h, RoutineWait::Kind::GameSeconds);
    w.due = 0;
    // Counted in whole ticks, so 30 frames at 60 fps cover 0.5 s exactly.
    if (auto* s = h.promise().scheduler) w.due = s->time().gameTicks() + static_cast<double>(s->time().ticksFor(seconds));
}

void WaitForSecondsRealtime::await_suspend(Routine::CoHandle h) const {
    RoutineWait& w = beginWait(h, RoutineWait::Kind::RealSeconds);
    w.due = 0;
    if (auto* s = h.promise().scheduler)
        w.due = static_cast<double>(s->time().realTicks() + s->time().ticksFor(seconds));
}

// Copied, not moved: an awaiter kept in a variable may be awaited again.
void WaitUntil::await_suspend(Routine::CoHandle h) const { beginWait(h, RoutineWait::Kind::Until).condition = condition; }

void WaitWhile::await_suspend(Routine::CoHandle h) const { beginWait(h, RoutineWait::Kind::While).condition = condition; }

bool Routine::await_suspend(CoHandle parent) {
    RoutineScheduler* s = parent.promise().scheduler;
    CoHandle child = release();
    if (!s) {
        child.destroy();
        return false;
    }
    RoutineScheduler::Entry* pe = s->find(parent.promise().id);
    Component* owner = pe ? pe->owner.get() : nullptr;
    std::uint64_t id = s->startEntry(child, owner);
    RoutineScheduler::Entry* ce = s->find(id);
    if (!ce || ce->done) return false;  // finished without waiting: carry on at once
    beginWait(parent, RoutineWait::Kind::Routine).routine = id;
    ce->waiters.push_back(parent.promise().id);
    return true;
}

bool RoutineHandle::await_suspend(Routine::CoHandle waiter) const {
    RoutineScheduler* s = waiter.promise().scheduler;
    if (!s) return false;
    RoutineScheduler::Entry* target = s->find(id_);
    if (!target || target->done || target->stopped) return false;
    beginWait(waiter, RoutineWait::Kind::Routine).routine = id_;
    target->waiters.push_back(waiter.promise().id);
    return true;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e->co) e->co.destroy();
}

RoutineScheduler::Entry* RoutineScheduler::find(std::uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

RoutineHandle RoutineScheduler::start(Routine routine, Component* owner) {
    if (!routine.valid()) return {};
    std::uint64_t id = startEntry(routine.release(), owner);
    return running(RoutineHandle(id)) ? RoutineHandle(id) : RoutineHandle();
}

std::uint64_t RoutineScheduler::startEntry(Routine::CoHandle co, Component* owner) {
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->co = co;
    e->owner = Handle<Component>(owner);
    e->ownerKey = owner;
    e->objectKey = owner ? &owner->gameObject() : nullptr;
    co.promise().scheduler = this;
    co.promise().id = e->id;
    Entry* raw = e.get();
    entries_.push_back(std::move(e));
    byId_[raw->id] = raw;
    resume(*raw);  // the body runs at once, up to its first wait
    return raw->id;
}

inline void RoutineScheduler::resume(Entry& e) {
    if (!e.co || e.done) return;
    e.running = true;
    ++depth_;
    e.co.resume();
    --depth_;
    e.running = false;
    if (e.stopped) {
        destroyEntry(e);
    } else if (e.co.done()) {
        finish(e);
    }
}

void RoutineScheduler::finish(Entry& e) {
    auto waiters = std::move(e.waiters);
    destroyEntry(e);
    // Whoever waited on this routine carries on in the same pass.
    for (auto id : waiters) {
        Entry* w = find(id);
        if (w && !w->running && !w->stopped && w->co && w->owner &&
            w->co.promise().wait.kind == RoutineWait::Kind::Routine && w->co.promise().wait.routine == e.id)
            resume(*w);
    }
}

void RoutineScheduler::destroyEntry(Entry& e) {
    if (e.co) {
        auto co = e.co;
        e.co = nullptr;
        co.destroy();
    }
    e.done = true;
    byId_.erase(e.id);
    ended_ = true;
}

void RoutineScheduler::stop(RoutineHandle h) {
    Entry* e = find(h.id());
    if (!e || e->done) return;
    e->stopped = true;
    if (!e->running) destroyEntry(*e);  // a running routine is ended when it next suspends
}

void RoutineScheduler::stopAllOf(const Component* owner) {
    for (auto& e : entries_)
        if (!e->done && e->ownerKey == owner) stop(RoutineHandle(e->id));
}

void RoutineScheduler::stopAllOf(const GameObject* object) {
    for (auto& e : entries_)
        if (!e->done && e->objectKey == object) stop(RoutineHandle(e->id));
}

bool RoutineScheduler::running(RoutineHandle h) const {
    const Entry* e = find(h.id());
    return e && !e->done && !e->stopped;
}

std::size_t RoutineScheduler::count() const {
    std::size_t n = 0;
    for (auto& e : entries_)
        if (!e->done && !e->stopped) ++n;
    return n;
}

inline bool RoutineScheduler::waitOver(const Entry& e) const {
    const RoutineWait& w = e.co.promise().wait;
    bool laterFrame = time_.frameCount() > w.frame;
    switch (w.kind) {
        case RoutineWait::Kind::None: return laterFrame;
        case RoutineWait::Kind::NextFrame: return laterFrame;
        case RoutineWait::Kind::GameSeconds:
            return laterFrame && time_.gameTicks() >= w.due;
        case RoutineWait::Kind::RealSeconds:
            return laterFrame && static_cast<double>(time_.realTicks()) >= w.due;
        case RoutineWait::Kind::Until: return laterFrame && w.condition && w.condition();
        case RoutineWait::Kind::While: return laterFrame && !(w.condition && w.condition());
        case RoutineWait::Kind::Routine: return !running(RoutineHandle(w.routine));
    }
    return true;
}

void RoutineScheduler::update() {
    // Routines started during the pass are appended and wait for a later frame.
    // Each entry and its coroutine frame are apart in memory: both are fetched
    // a few routines ahead (the frame once its entry has arrived).
    constexpr std::size_t kAhead = 8;
    std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(entries_[i + kAhead].get());
        if (i + kAhead / 2 < n)
            if (void* frame = entries_[i + kAhead / 2]->co.address()) __builtin_prefetch(frame);
        Entry& e = *entries_[i];
        if (e.done || e.stopped || e.running || !e.co) continue;
        if (!e.owner) {  // its component is gone
            destroyEntry(e);
            continue;
        }
        // A frame wait, the commonest, is decided here without a call.
        const RoutineWait& w = e.co.promise().wait;
        if (w.kind == RoutineWait::Kind::NextFrame ? time_.frameCount() > w.frame : waitOver(e)) resume(e);
    }
    if (depth_ == 0) compact();
}

void RoutineScheduler::compact() {
    // Only after a routine ended: a frame where every routine waits on costs no pass.
    if (!ended_) return;
    ended_ = false;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->done; });
}

}  // namespace engine
