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
    if (auto* t = h.promise().time) w.due = t->gameTicks() + static_cast<double>(t->ticksFor(seconds));
}

void WaitForSecondsRealtime::await_suspend(Routine::CoHandle h) const {
    RoutineWait& w = beginWait(h, RoutineWait::Kind::RealSeconds);
    w.due = 0;
    if (auto* t = h.promise().time) w.due = static_cast<double>(t->realTicks() + t->ticksFor(seconds));
}

namespace {
void setCondition(Routine::CoHandle h, RoutineWait::Kind kind, const std::function<bool()>& condition) {
    RoutineWait& w = beginWait(h, kind);
    if (auto* r = h.promise().record) {
        r->condition = condition;
        w.hasCondition = true;
    }
}
}  // namespace

void detail::dropCondition(Routine::promise_type& p) {
    p.wait.hasCondition = false;
    if (p.record) p.record->condition = nullptr;
}

// Copied, not moved: an awaiter kept in a variable may be awaited again.
void WaitUntil::await_suspend(Routine::CoHandle h) const { setCondition(h, RoutineWait::Kind::Until, condition); }

void WaitWhile::await_suspend(Routine::CoHandle h) const { setCondition(h, RoutineWait::Kind::While, condition); }

bool Routine::await_suspend(CoHandle parent) {
    RoutineScheduler* s = parent.promise().scheduler;
    detail::RoutineRecord* pr = parent.promise().record;
    CoHandle child = release();
    if (!s || !pr) {
        child.destroy();
        return false;
    }
    const std::uint64_t parentId = pr->id;
    Component* owner = pr->owner.get();
    std::uint64_t id = s->startEntry(child, owner);
    detail::RoutineRecord* cr = s->find(id);
    if (!cr) return false;  // finished without waiting: carry on at once
    beginWait(parent, RoutineWait::Kind::Routine);
    if (auto* r = s->find(parentId)) r->awaited = id;
    cr->waiters.push_back(parentId);
    return true;
}

bool RoutineHandle::await_suspend(Routine::CoHandle waiter) const {
    RoutineScheduler* s = waiter.promise().scheduler;
    detail::RoutineRecord* wr = waiter.promise().record;
    if (!s || !wr) return false;
    detail::RoutineRecord* target = s->find(id_);
    if (!target || target->co.promise().stopped) return false;
    beginWait(waiter, RoutineWait::Kind::Routine);
    wr->awaited = id_;
    target->waiters.push_back(wr->id);
    return true;
}

RoutineScheduler::~RoutineScheduler() {
    // A frame's locals may reach back in their destructors: each routine reads
    // as ended before its frame goes.
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (Routine::CoHandle h = slots_[i]) destroyRoutine(h.promise());
}

detail::RoutineRecord* RoutineScheduler::find(std::uint64_t id) {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &it->second;
}

const detail::RoutineRecord* RoutineScheduler::find(std::uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &it->second;
}

RoutineHandle RoutineScheduler::start(Routine routine, Component* owner) {
    if (!routine.valid()) return {};
    std::uint64_t id = startEntry(routine.release(), owner);
    return running(RoutineHandle(id)) ? RoutineHandle(id) : RoutineHandle();
}

std::uint64_t RoutineScheduler::startEntry(Routine::CoHandle co, Component* owner) {
    const std::uint64_t id = nextId_++;
    detail::RoutineRecord& r = byId_[id];
    r.id = id;
    r.co = co;
    r.owner = Handle<Component>(owner);
    r.ownerKey = owner;
    r.objectKey = owner ? &owner->gameObject() : nullptr;
    Promise& p = co.promise();
    p.scheduler = this;
    p.time = &time_;
    p.record = &r;
    p.owner = owner ? owner->anchor().get() : nullptr;
    p.slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(co);
    resume(p, time_.frameCount());  // the body runs at once, up to its first wait
    return id;
}

[[gnu::always_inline]] inline void RoutineScheduler::resume(Promise& p, long long now) {
    auto co = Routine::CoHandle::from_promise(p);
    // A wait can only begin inside a resume: it begins in this frame.
    p.wait.frame = now;
    p.running = true;
    co.resume();
    p.running = false;
    if (p.stopped) {
        destroyRoutine(p);
    } else if (co.done()) {
        finish(p);
    }
}

void RoutineScheduler::finish(Promise& p) {
    auto waiters = std::move(p.record->waiters);
    const std::uint64_t id = p.record->id;
    destroyRoutine(p);
    // Whoever waited on this routine carries on in the same pass.
    for (auto wid : waiters) {
        detail::RoutineRecord* r = find(wid);
        if (!r) continue;
        Promise& w = r->co.promise();
        if (!w.running && !w.stopped && w.ownerAlive() && w.wait.kind == RoutineWait::Kind::Routine &&
            r->awaited == id)
            resume(w, time_.frameCount());
    }
}

void RoutineScheduler::destroyRoutine(Promise& p) {
    auto co = Routine::CoHandle::from_promise(p);
    p.stopped = true;  // a local's destructor that stops this routine finds it ending
    slots_[p.slot] = nullptr;
    ++emptySlots_;
    // The record (and the owner's anchor it keeps) goes after the frame, whose
    // locals may still read the owner as they are destroyed.
    const std::uint64_t id = p.record->id;
    co.destroy();
    byId_.erase(id);
}

void RoutineScheduler::stop(RoutineHandle h) {
    detail::RoutineRecord* r = find(h.id());
    if (!r) return;
    Promise& p = r->co.promise();
    if (p.stopped) return;
    p.stopped = true;
    if (!p.running) destroyRoutine(p);  // a running routine is ended when it next suspends
}

void RoutineScheduler::stopAllOf(const Component* owner) {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (Routine::CoHandle h = slots_[i]; h && h.promise().record->ownerKey == owner)
            stop(RoutineHandle(h.promise().record->id));
}

void RoutineScheduler::stopAllOf(const GameObject* object) {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (Routine::CoHandle h = slots_[i]; h && h.promise().record->objectKey == object)
            stop(RoutineHandle(h.promise().record->id));
}

bool RoutineScheduler::running(RoutineHandle h) const {
    const detail::RoutineRecord* r = find(h.id());
    return r && !r->co.promise().stopped;
}

std::size_t RoutineScheduler::count() const {
    std::size_t n = 0;
    for (auto h : slots_)
        if (h && !h.promise().stopped) ++n;
    return n;
}

inline bool RoutineScheduler::waitOver(const Promise& p) const {
    const RoutineWait& w = p.wait;
    bool laterFrame = time_.frameCount() > w.frame;
    switch (w.kind) {
        case RoutineWait::Kind::None: return laterFrame;
        case RoutineWait::Kind::NextFrame: return laterFrame;
        case RoutineWait::Kind::GameSeconds:
            return laterFrame && time_.gameTicks() >= w.due;
        case RoutineWait::Kind::RealSeconds:
            return laterFrame && static_cast<double>(time_.realTicks()) >= w.due;
        case RoutineWait::Kind::Until: {
            const auto& c = p.record->condition;
            return laterFrame && c && c();
        }
        case RoutineWait::Kind::While: {
            const auto& c = p.record->condition;
            return laterFrame && !(c && c());
        }
        case RoutineWait::Kind::Routine: return !running(RoutineHandle(p.record->awaited));
    }
    return true;
}

void RoutineScheduler::update() {
    // Routines started during the pass are appended and wait for a later
    // frame. The slots are dense and the frames packed in start order, which
    // the hardware's own fetching follows.
    ++passDepth_;
    const long long now = time_.frameCount();
    const std::size_t n = slots_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Routine::CoHandle h = slots_[i];
        if (!h) continue;
        Promise& p = h.promise();
        if (p.stopped || p.running) continue;
        if (!p.ownerAlive()) [[unlikely]] {  // its component is gone
            destroyRoutine(p);
            continue;
        }
        // A frame wait, the commonest, is decided here without a call.
        if (p.wait.kind == RoutineWait::Kind::NextFrame ? now > p.wait.frame : waitOver(p)) resume(p, now);
    }
    // Compaction moves slots: not while an outer pass is walking them.
    if (--passDepth_ == 0) compact();
}

void RoutineScheduler::compact() {
    // Empty slots cost the pass almost nothing, while moving a slot means
    // touching its routine's frame: compact only once a quarter is empty.
    if (emptySlots_ == 0 || emptySlots_ * 4 < slots_.size()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Routine::CoHandle h = slots_[i];
        if (!h) continue;
        if (kept != i) {
            slots_[kept] = h;
            h.promise().slot = static_cast<std::uint32_t>(kept);
        }
        ++kept;
    }
    slots_.resize(kept);
    emptySlots_ = 0;
}

}  // namespace engine
