/*
 * Forwards calls on a handle to the store that owns the tween, after checking that both still
 * exist. Setters and queries go through with(), which locks the store, looks up slot and
 * generation, and runs a small function on the record. Sequence calls do their own lookup and
 * leave the building rules to the store. A failed check does nothing and the setters still return
 * the handle, so a chain of calls can go on after the tween has ended.
 */
#include "engine/tween/tween_handle.hpp"

#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/tween/tween_store.hpp"

namespace engine {

bool TweenHandle::with(const std::function<void(detail::TweenStore&, detail::TweenRecord&)>& fn) const {
    // The lock keeps the store alive while fn runs, even if the manager goes away meanwhile.
    auto store = store_.lock();
    if (!store) return false;
    detail::TweenRecord* r = store->find(slot_, generation_);
    // Asked of the root because completion is marked on the top-level record alone; a tween inside
    // a sequence lives as long as that sequence.
    if (!r || !store->root(slot_).alive()) return false;
    fn(*store, *r);
    return true;
}

bool TweenHandle::isActive() const {
    return with([](detail::TweenStore&, detail::TweenRecord&) {});
}

bool TweenHandle::isPlaying() const {
    bool playing = false;
    // pause() changes top-level records, so a nested tween takes its answer from the root.
    with([&](detail::TweenStore& s, detail::TweenRecord&) { playing = !s.root(slot_).paused; });
    return playing;
}

double TweenHandle::duration() const {
    double d = 0;
    with([&](detail::TweenStore&, detail::TweenRecord& r) { d = r.duration; });
    return d;
}

TweenHandle& TweenHandle::setEase(Ease e) {
    with([&](detail::TweenStore&, detail::TweenRecord& r) { r.ease = e; });
    return *this;
}

TweenHandle& TweenHandle::setDelay(double seconds) {
    with([&](detail::TweenStore&, detail::TweenRecord& r) {
        // The store measures a tween's span when it is nested and has used the delay once it
        // started, so later changes are ignored. Negative and NaN delays become 0.
        if (r.parent == detail::kNoSlot && !r.started) r.delay = seconds > 0 ? seconds : 0;
    });
    return *this;
}

TweenHandle& TweenHandle::setUpdate(bool independentOfTimeScale) {
    with([&](detail::TweenStore&, detail::TweenRecord& r) {
        if (r.parent == detail::kNoSlot) r.independent = independentOfTimeScale;
    });
    return *this;
}

TweenHandle& TweenHandle::setLoops(int loops, LoopType type) {
    with([&](detail::TweenStore&, detail::TweenRecord& r) {
        if (r.parent != detail::kNoSlot) return;
        // 0 loops means one run, the same as 1.
        r.loops = loops == 0 ? 1 : loops;
        r.loopType = type;
    });
    return *this;
}

TweenHandle& TweenHandle::setTarget(Handle<Object> target) {
    // The raw pointers are read before target is moved from. targetKey is what killTweensOf and
    // isTweening compare; the handle itself is kept in the extras.
    with([&](detail::TweenStore& s, detail::TweenRecord& r) {
        detail::TweenExtras& x = s.extras(slot_);
        r.linked = true;
        r.anchor = target ? target->anchor().get() : nullptr;
        x.targetKey = target.get();
        x.target = std::move(target);
    });
    return *this;
}

TweenHandle& TweenHandle::setTarget(Transform& transform) {
    return setTarget(Handle<Object>(&transform.gameObject()));
}

TweenHandle& TweenHandle::onStart(std::function<void()> fn) {
    with([&](detail::TweenStore& s, detail::TweenRecord&) { s.extras(slot_).onStart = std::move(fn); });
    return *this;
}

TweenHandle& TweenHandle::onUpdate(std::function<void()> fn) {
    with([&](detail::TweenStore& s, detail::TweenRecord& r) {
        // The flag lets the store step a tween without looking at its extras. It is set before fn
        // is moved from, and an empty fn clears it.
        r.hasOnUpdate = static_cast<bool>(fn);
        s.extras(slot_).onUpdate = std::move(fn);
    });
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> fn) {
    with([&](detail::TweenStore& s, detail::TweenRecord&) { s.extras(slot_).onComplete = std::move(fn); });
    return *this;
}

void TweenHandle::kill(bool complete) const {
    // The store must outlive the call even if a completion callback drops the
    // last owner of this handle.
    if (auto store = store_.lock()) store->kill(slot_, generation_, complete);
}

void TweenHandle::pause() const {
    with([](detail::TweenStore&, detail::TweenRecord& r) {
        // On a nested tween this has no effect, since its sequence's clock drives it.
        if (r.parent == detail::kNoSlot) r.paused = true;
    });
}

void TweenHandle::play() const {
    with([](detail::TweenStore&, detail::TweenRecord& r) {
        if (r.parent == detail::kNoSlot) r.paused = false;
    });
}

void SequenceHandle::add(detail::PiecePlace place, double at, const TweenHandle& tween) {
    auto s = store_.lock();
    // Slots are indexes into one store, so a tween from another manager could name an unrelated
    // record here. Such a pair is dropped without a message.
    if (!s || !s->find(slot_, generation_) || tween.store_.lock() != s) return;
    s->addTween(slot_, place, at, tween.slot_, tween.generation_);
}

SequenceHandle& SequenceHandle::append(const TweenHandle& tween) {
    // The 0 is a filler: the store works out the time itself for Append, Join and Prepend.
    add(detail::PiecePlace::Append, 0, tween);
    return *this;
}

SequenceHandle& SequenceHandle::join(const TweenHandle& tween) {
    add(detail::PiecePlace::Join, 0, tween);
    return *this;
}

SequenceHandle& SequenceHandle::insert(double at, const TweenHandle& tween) {
    add(detail::PiecePlace::Insert, at, tween);
    return *this;
}

SequenceHandle& SequenceHandle::prepend(const TweenHandle& tween) {
    add(detail::PiecePlace::Prepend, 0, tween);
    return *this;
}

SequenceHandle& SequenceHandle::appendInterval(double seconds) {
    if (auto s = store_.lock())
        if (s->find(slot_, generation_)) s->addInterval(slot_, seconds, false);
    return *this;
}

SequenceHandle& SequenceHandle::prependInterval(double seconds) {
    if (auto s = store_.lock())
        if (s->find(slot_, generation_)) s->addInterval(slot_, seconds, true);
    return *this;
}

SequenceHandle& SequenceHandle::appendCallback(std::function<void()> fn) {
    // The true asks for the sequence's current end, which makes the time of 0 irrelevant.
    if (auto s = store_.lock())
        if (s->find(slot_, generation_)) s->addCallback(slot_, 0, true, std::move(fn));
    return *this;
}

SequenceHandle& SequenceHandle::insertCallback(double at, std::function<void()> fn) {
    if (auto s = store_.lock())
        if (s->find(slot_, generation_)) s->addCallback(slot_, at, false, std::move(fn));
    return *this;
}

}  // namespace engine
