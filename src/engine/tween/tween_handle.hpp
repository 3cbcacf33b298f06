#pragma once
// Handles to running tweens and sequences. A handle is a small value (store,
// slot, generation): copy it, keep it in a component, ask it after the tween
// ended. Once the tween completed or was killed the handle reads inactive and
// every call on it does nothing, even after its slot went to a newer tween or
// the manager itself is gone.
//
//   fill = fillTo(tweens, bar, 1.0f, 0.4).setEase(Ease::OutQuad).onComplete([this] { showStars(); });
//   ...
//   fill.kill();  // safe whether or not it is still running
//
// Settings are meant to be made right after creating the tween. Delay, loops
// and time-scale mode of a tween inside a sequence are fixed when it is added
// (its sequence's clock drives it from then on).

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/handle.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/loop_type.hpp"

namespace engine {

class Transform;
class TweenManager;

namespace detail {
class TweenStore;
struct TweenRecord;
enum class PiecePlace;
}  // namespace detail

class TweenHandle {
public:
    TweenHandle() = default;

    // Running or waiting out its delay (also while paused); false once it
    // completed, was killed, or its target went away.
    bool isActive() const;
    // Active and not paused.
    bool isPlaying() const;
    // One loop's length without the delay; 0 when inactive.
    double duration() const;

    TweenHandle& setEase(Ease e);
    TweenHandle& setDelay(double seconds);
    // true: counts real time (keeps running at time scale 0, like the pause
    // menu's own animations); false (the default for tweens): game time.
    TweenHandle& setUpdate(bool independentOfTimeScale);
    // loops < 0 repeats forever.
    TweenHandle& setLoops(int loops, LoopType type = LoopType::Restart);
    // Ties the tween to an object: when the object (or component) is
    // destroyed the tween stops at its next update without calling anything.
    TweenHandle& setTarget(Handle<Object> target);
    TweenHandle& setTarget(Transform& transform);  // its game object
    TweenHandle& onStart(std::function<void()> fn);
    TweenHandle& onUpdate(std::function<void()> fn);
    TweenHandle& onComplete(std::function<void()> fn);

    // complete = true first jumps to the end value and calls onComplete.
    // Killing a tween nested in a sequence does nothing: kill the sequence.
    void kill(bool complete = false) const;
    void pause() const;
    void play() const;

    bool operator==(const TweenHandle& o) const {
        return slot_ == o.slot_ && generation_ == o.generation_ && !store_.owner_before(o.store_) &&
               !o.store_.owner_before(store_);
    }

protected:
    friend class TweenManager;
    friend class SequenceHandle;
    TweenHandle(std::weak_ptr<detail::TweenStore> store, std::uint32_t slot, std::uint32_t generation)
        : store_(std::move(store)), slot_(slot), generation_(generation) {}

    // Calls fn(store, record) when the tween still exists; returns whether it did.
    bool with(const std::function<void(detail::TweenStore&, detail::TweenRecord&)>& fn) const;

    std::weak_ptr<detail::TweenStore> store_;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// A timeline of tweens, callbacks and gaps. Build it completely before it
// starts (the first pass after creation) and before nesting it in another
// sequence; its duration is the end of its last piece.
class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;

    SequenceHandle& append(const TweenHandle& tween);          // after everything so far
    SequenceHandle& join(const TweenHandle& tween);            // with the last appended tween
    SequenceHandle& insert(double at, const TweenHandle& tween);
    SequenceHandle& prepend(const TweenHandle& tween);         // before everything, shifting it
    SequenceHandle& appendInterval(double seconds);
    SequenceHandle& prependInterval(double seconds);
    SequenceHandle& appendCallback(std::function<void()> fn);
    SequenceHandle& insertCallback(double at, std::function<void()> fn);

    SequenceHandle& setEase(Ease e) { TweenHandle::setEase(e); return *this; }
    SequenceHandle& setDelay(double s) { TweenHandle::setDelay(s); return *this; }
    SequenceHandle& setUpdate(bool independent) { TweenHandle::setUpdate(independent); return *this; }
    SequenceHandle& setLoops(int loops, LoopType type = LoopType::Restart) {
        TweenHandle::setLoops(loops, type);
        return *this;
    }
    SequenceHandle& setTarget(Handle<Object> target) { TweenHandle::setTarget(std::move(target)); return *this; }
    SequenceHandle& setTarget(Transform& t) { TweenHandle::setTarget(t); return *this; }
    SequenceHandle& onStart(std::function<void()> fn) { TweenHandle::onStart(std::move(fn)); return *this; }
    SequenceHandle& onUpdate(std::function<void()> fn) { TweenHandle::onUpdate(std::move(fn)); return *this; }
    SequenceHandle& onComplete(std::function<void()> fn) { TweenHandle::onComplete(std::move(fn)); return *this; }

private:
    friend class TweenManager;
    using TweenHandle::TweenHandle;
    void add(detail::PiecePlace place, double at, const TweenHandle& tween);
};

}  // namespace engine
