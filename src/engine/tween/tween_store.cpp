/*
 * Keeps tween records in reusable slots and advances the top-level ones once per pass. update()
 * adds the frame's delta to each tween and tries the short path in stepPlain; the rest go through
 * render(), which for a sequence calls itself on the pieces. User callbacks can create and kill
 * tweens in the middle of this, so depth_ counts the nesting: while it is above zero new tweens
 * wait in pending_ and kills just set a flag. compact() runs afterwards, merges the waiting tweens
 * and recycles finished slots.
 */
#include "engine/tween/tween_store.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/logger.hpp"

namespace engine::detail {
namespace {

// Frame deltas are summed in double: 0.1 added five times is 0.5 only up to
// rounding, and a delayed call of 0.5 s must still fire on the fifth frame.
constexpr double kEps = 1e-9;

// Keeps the stepping depth right even if a callback throws.
class DepthGuard {
public:
    // While the count is above zero, create() queues new tweens, and update() and compact() return
    // at once.
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

}  // namespace

std::uint32_t TweenStore::create(bool isSequence, std::unique_ptr<TweenerCore> core, double duration) {
    std::uint32_t slot;
    // A recycled slot keeps the generation release() gave it, so older handles to it no longer
    // match. Otherwise both pools grow together, because one slot number indexes both.
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplaceBack();
        extras_.emplaceBack();
    }
    TweenRecord& r = slots_[slot];
    r.inUse = true;
    r.isSequence = isSequence;
    r.core = std::move(core);
    // Negative and NaN durations become 0.
    r.duration = duration > 0 ? duration : 0;
    // Tweens ease out by default (panels settle softly); a sequence runs its
    // pieces on a straight clock unless asked otherwise.
    r.ease = isSequence ? Ease::Linear : Ease::OutQuad;
    (depth_ > 0 ? pending_ : active_).push_back(slot);
    return slot;
}

TweenRecord* TweenStore::find(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= slots_.size()) return nullptr;
    TweenRecord& r = slots_[slot];
    // A killed record is still found until compaction, so callers check alive() as well.
    return r.inUse && r.generation == generation ? &r : nullptr;
}

const TweenRecord* TweenStore::find(std::uint32_t slot, std::uint32_t generation) const {
    return const_cast<TweenStore*>(this)->find(slot, generation);
}

// Climbs through nested sequences to the one the pass drives. The walk ends because addTween
// refuses a sequence that already has a parent, which rules out cycles.
const TweenRecord& TweenStore::root(std::uint32_t slot) const {
    while (slots_[slot].parent != kNoSlot) slot = slots_[slot].parent;
    return slots_[slot];
}

// Most running tweens are a single value between its start and its end, with
// no callback: that step needs nothing but the record. Returns false, having
// done nothing, for every other case (render covers them all).
inline bool TweenStore::stepPlain(TweenRecord& t) {
    if (t.isSequence || !t.started || t.hasOnUpdate || !t.core || t.loops != 1) return false;
    const double local = t.elapsed - t.delay;
    // The delay and the final step are left to render(), which handles starting, the exact end
    // value and onComplete. A duration of 0 also leaves here, before the division below.
    if (!(local >= 0) || local + kEps >= t.duration) return false;
    const float n = static_cast<float>(local / t.duration);
    const float p = t.ease == Ease::Linear ? n : ease(t.ease, n);
    if (auto* f = t.core->asFloat())
        f->apply(p);  // a final class: called directly
    else
        t.core->apply(p);
    return true;
}

void TweenStore::update(double unscaledDelta, double scaledDelta) {
    if (depth_ > 0) return;  // called from inside a tween callback
    {
        DepthGuard guard(depth_);
        // Only tweens that existed when the pass began; the list cannot grow
        // underneath us because new ones go to pending_.
        const std::size_t n = active_.size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t slot = active_[i];
            TweenRecord& t = slots_[slot];
            // A tween that was just nested can still be in the list until the next compaction.
            if (!t.alive() || t.parent != kNoSlot) continue;
            if (t.orphaned()) {
                t.killed = true;  // its object is gone: stop without a word
                dirty_ = true;
                continue;
            }
            // Tested after the orphan check, so a paused tween whose object is gone is still
            // cleared away.
            if (t.paused) continue;
            const double dt = t.independent ? unscaledDelta : scaledDelta;
            // A delta of 0 still falls through to the step below, so a new tween without a delay
            // starts even at time scale 0.
            if (dt > 0) t.elapsed += dt;
            // Gone can also come from a piece inside a sequence; the whole sequence then stops
            // without its onComplete.
            if (!stepPlain(t) && render(slot, t.elapsed, slot) == Outcome::Gone) t.killed = true;
            if (!t.alive()) dirty_ = true;
        }
    }
    // Must follow the guard's scope: with the depth still raised, compact() would return without
    // doing anything.
    compact();
}

// Asked after user callbacks, which may have killed or completed the root. Stepping then has to
// unwind without touching further pieces.
bool TweenStore::halted(std::uint32_t rootSlot) const {
    const TweenRecord& r = slots_[rootSlot];
    return r.killed || r.completed;
}

// Puts one tween at an absolute time, counted from the start of its delay, rather than advancing
// it by a step. Stopped means a callback ended the root, Gone that a target was destroyed,
// Finished that this tween reached its end.
TweenStore::Outcome TweenStore::render(std::uint32_t slot, double time, std::uint32_t rootSlot) {
    TweenRecord& t = slots_[slot];  // stays valid: records never move
    if (t.orphaned()) return Outcome::Gone;

    if (!t.started) {
        if (time + kEps < t.delay) return Outcome::Running;
        t.started = true;
        TweenExtras& x = extras_[slot];
        // Pieces were stored in the order they were added. Sorting makes callbacks fire in time
        // order, and the stable sort keeps that first order for equal times.
        if (t.isSequence)
            std::stable_sort(x.pieces.begin(), x.pieces.end(),
                             [](const SequencePiece& a, const SequencePiece& b) { return a.at < b.at; });
        // Captured after the delay, so changes made during the wait count, and before onStart, so
        // changes made there do not.
        if (t.core) t.core->capture();
        if (x.onStart) {
            x.onStart();
            if (halted(rootSlot)) return Outcome::Stopped;
        }
    }

    // Example with delay 0.1, duration 0.4 and 3 loops: time 1.0 gives local 0.9, short of the
    // total 1.2, so loop is 2 and intoLoop is 0.9 - 0.8 = 0.1.
    const double local = std::max(0.0, time - t.delay);
    const bool infinite = t.infinite();
    const long long loops = t.loops > 1 ? t.loops : 1;
    const bool end = !infinite && local + kEps >= t.duration * static_cast<double>(loops);

    long long loop = 0;
    // This default serves the final step, and an endless tween of duration 0, which must skip the
    // division below.
    double intoLoop = t.duration;
    if (end) {
        loop = loops - 1;
    } else if (loops == 1 && !infinite) {
        intoLoop = local;
    } else if (t.duration > 0) {
        loop = static_cast<long long>(std::floor(local / t.duration));
        intoLoop = local - static_cast<double>(loop) * t.duration;
    }
    // Loops count from 0, so Yoyo runs loops 1, 3, 5 backward.
    const bool backward = t.loopType == LoopType::Yoyo && (loop % 2) == 1;

    if (t.isSequence) {
        const Outcome o = renderSequence(slot, loop, intoLoop, backward, rootSlot);
        if (o != Outcome::Running) return o;
    } else if (t.core) {
        if (end) {
            // The last loop's direction picks the end: two Yoyo loops finish on loop 1, which is
            // backward, so false is passed.
            t.core->applyEnd(!backward);
        } else {
            float n = t.duration > 0 ? static_cast<float>(intoLoop / t.duration) : 1.0f;
            if (backward) n = 1.0f - n;
            t.core->apply(ease(t.ease, n));
        }
    }

    if (t.hasOnUpdate) {
        extras_[slot].onUpdate();
        if (halted(rootSlot)) return Outcome::Stopped;
    }
    if (!end) return Outcome::Running;
    // Marked before onComplete so a handle asked from inside it reads inactive.
    if (slot == rootSlot) t.completed = true;
    // A nested tween is not marked completed, so a sequence that restarts can bring it here again
    // in its next round.
    if (const auto& done = extras_[slot].onComplete) done();
    return Outcome::Finished;
}

TweenStore::Outcome TweenStore::renderSequence(std::uint32_t slot, long long loop, double intoLoop, bool backward,
                                               std::uint32_t rootSlot) {
    TweenRecord& seq = slots_[slot];
    TweenExtras& x = extras_[slot];
    if (x.loopIndex != loop) {
        // A negative index means no loop was entered yet, so there is nothing to close.
        if (x.loopIndex >= 0) {
            // Close the loop we were in first, so a large step still fires its
            // last callbacks and leaves every piece at its end.
            const bool wasBackward = seq.loopType == LoopType::Yoyo && (x.loopIndex % 2) == 1;
            // Example with duration 1 and Yoyo: a step from 0.9 to 1.2 first puts the pieces at
            // 1.0 going forward, then at 0.8 going backward.
            const Outcome o = renderPieces(slot, wasBackward ? 0.0 : seq.duration, !wasBackward, rootSlot);
            if (o != Outcome::Running) return o;
            // Lets the callbacks fire again in the next forward loop.
            for (auto& p : x.pieces) p.fired = false;
        }
        x.loopIndex = loop;
    }
    double at = 0;
    if (seq.duration > 0) {
        float n = static_cast<float>(intoLoop / seq.duration);
        if (backward) n = 1.0f - n;
        // The linear case stays in double and avoids rounding through float. A Back ease can give
        // a time outside the sequence; renderPieces clamps it for each child.
        at = seq.ease == Ease::Linear ? (backward ? seq.duration - intoLoop : intoLoop)
                                      : static_cast<double>(ease(seq.ease, n)) * seq.duration;
    }
    return renderPieces(slot, at, !backward, rootSlot);
}

TweenStore::Outcome TweenStore::renderPieces(std::uint32_t slot, double at, bool forward, std::uint32_t rootSlot) {
    // Pieces are fixed once the sequence started, so indexing stays valid
    // while callbacks run.
    std::vector<SequencePiece>& pieces = extras_[slot].pieces;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SequencePiece& piece = pieces[i];
        if (piece.child != kNoSlot) {
            const double childTime = at - piece.at;
            // A child that has not begun is left alone until its place is reached, so it does not
            // capture its start value early. One that has begun is clamped to 0 instead, which
            // returns it to its start when the sequence rewinds.
            if (!slots_[piece.child].started && childTime + kEps < 0) continue;
            // Snapped to the end within rounding, so a finished piece is not
            // finished again by the next frame's slightly larger time.
            const double clamped = childTime + kEps >= piece.span ? piece.span : std::clamp(childTime, 0.0, piece.span);
            // A child at 1.0 with span 0.5 is shown at 0.5 when the sequence is at 1.8; later
            // times clamp to the same 0.5 and skip it.
            if (clamped == piece.shown) continue;
            piece.shown = clamped;
            const Outcome o = render(piece.child, clamped, rootSlot);
            // A child that Finished does not end the sequence, so the loop goes on.
            if (o == Outcome::Stopped || o == Outcome::Gone) return o;
        } else if (piece.callback) {
            // Callbacks do not fire on backward loops. The flag is set before the call because the
            // callback may complete this same sequence, which runs through these pieces again.
            if (forward && !piece.fired && at + kEps >= piece.at) {
                piece.fired = true;
                piece.callback();
                if (halted(rootSlot)) return Outcome::Stopped;
            }
        }
    }
    return Outcome::Running;
}

void TweenStore::kill(std::uint32_t slot, std::uint32_t generation, bool complete) {
    TweenRecord* t = find(slot, generation);
    // A nested tween belongs to its sequence; a completing one is ending anyway.
    if (!t || !t->alive() || t->parent != kNoSlot || t->completing) return;
    // An endless tween has no end to jump to and is killed where it stands.
    if (complete && !t->infinite()) {
        // Blocks a second kill from a callback that runs during the jump below.
        t->completing = true;
        {
            // Tweens created by those callbacks go to pending_, and no slot is recycled while
            // render() is using its record.
            DepthGuard guard(depth_);
            render(slot, std::max(t->elapsed, t->span()), slot);
        }
        t->completing = false;
    }
    t->killed = true;
    dirty_ = true;
    // Outside a pass, tweens made by the completion callbacks join the running list now. Inside
    // one they wait for compact(), because update() is still walking the list.
    if (depth_ == 0) {
        for (std::uint32_t s : pending_) active_.push_back(s);
        pending_.clear();
    }
}

int TweenStore::killTweensOf(const void* key, bool complete) {
    if (!key) return 0;
    // Completing runs callbacks that may start or kill tweens: pick first, then kill.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> hits;
    for (const auto* list : {&active_, &pending_})
        for (std::uint32_t s : *list) {
            const TweenRecord& r = slots_[s];
            if (r.alive() && r.parent == kNoSlot && r.linked && extras_[s].targetKey == key)
                hits.emplace_back(s, r.generation);
        }
    int killed = 0;
    for (auto [s, gen] : hits) {
        const TweenRecord* r = find(s, gen);
        // An earlier hit's callback may have ended this one in the meantime.
        if (!r || !r->alive()) continue;
        kill(s, gen, complete);
        ++killed;
    }
    return killed;
}

bool TweenStore::isTweening(const void* key) const {
    if (!key) return false;
    for (const auto* list : {&active_, &pending_})
        for (std::uint32_t s : *list) {
            const TweenRecord& r = slots_[s];
            if (r.alive() && r.parent == kNoSlot && r.linked && extras_[s].targetKey == key) return true;
        }
    return false;
}

void TweenStore::killAll() {
    // Flags alone are enough for handles to read inactive at once. Called from a callback, the
    // compaction below is skipped and the one at the end of the pass does the work.
    for (const auto* list : {&active_, &pending_})
        for (std::uint32_t s : *list)
            if (slots_[s].parent == kNoSlot) slots_[s].killed = true;
    dirty_ = true;
    compact();
}

std::size_t TweenStore::activeCount() const {
    std::size_t n = 0;
    // Killed tweens stay listed until compaction, so they are filtered out here.
    for (const auto* list : {&active_, &pending_})
        for (std::uint32_t s : *list)
            if (slots_[s].alive() && slots_[s].parent == kNoSlot) ++n;
    return n;
}

void TweenStore::compact() {
    // Inside a callback, render() further up the stack still holds references to records that
    // would be reset here.
    if (depth_ > 0 || (!dirty_ && pending_.empty())) return;
    dirty_ = false;
    auto keep = [this](std::uint32_t s) {
        TweenRecord& r = slots_[s];
        if (r.parent != kNoSlot) return false;  // its sequence owns and frees it
        if (!r.alive()) {
            release(s);
            return false;
        }
        return true;
    };
    std::erase_if(active_, [&](std::uint32_t s) { return !keep(s); });
    for (std::uint32_t s : pending_)
        if (keep(s)) active_.push_back(s);
    pending_.clear();
}

void TweenStore::release(std::uint32_t slot) {
    TweenRecord& r = slots_[slot];
    for (const auto& p : extras_[slot].pieces)
        if (p.child != kNoSlot) release(p.child);
    // The new generation turns existing handles to this slot stale. When the counter wraps, 0 is
    // skipped because a default-constructed handle carries it.
    std::uint32_t next = r.generation + 1;
    if (next == 0) next = 1;
    r = TweenRecord{};
    r.generation = next;
    // Drops the callbacks with everything they captured, and the handle to the target.
    extras_[slot] = TweenExtras{};
    free_.push_back(slot);
}

bool TweenStore::buildable(std::uint32_t seq) const {
    const TweenRecord& s = slots_[seq];
    // The elapsed test also refuses a sequence that is still waiting out its delay, when started
    // is not yet set.
    if (s.alive() && s.isSequence && !s.started && s.elapsed == 0 && s.parent == kNoSlot) return true;
    logger().warning("tween: a sequence can only be built before it starts and before it is nested");
    return false;
}

bool TweenStore::addTween(std::uint32_t seq, PiecePlace place, double at, std::uint32_t child, std::uint32_t childGen) {
    if (!buildable(seq)) return false;
    TweenRecord* c = find(child, childGen);
    if (!c || !c->alive() || c->started || c->elapsed > 0 || c->parent != kNoSlot || child == seq) {
        logger().warning("tween: only a fresh, unnested tween can be added to a sequence");
        return false;
    }
    // Without an end the child has no finite span, and the sequence's duration could not be
    // computed.
    if (c->loops < 0) {
        logger().warning("tween: a tween that loops forever cannot be part of a sequence");
        return false;
    }
    TweenRecord& s = slots_[seq];
    TweenExtras& x = extras_[seq];
    // Measured once, which is why delay and loops can no longer be changed on a nested tween.
    const double span = c->span();
    // Example: append 0.4 s, then 0.3 s, which lands at 0.4; join 0.5 s, also at 0.4, making the
    // duration 0.9. Prepending 0.2 s moves those three to 0.2, 0.6 and 0.6 and makes it 1.1.
    switch (place) {
        case PiecePlace::Append:
            at = s.duration;
            x.lastAppendAt = at;
            break;
        case PiecePlace::Join: at = x.lastAppendAt; break;
        // Leaves lastAppendAt alone, so a later join still lines up with the last appended tween.
        case PiecePlace::Insert: at = std::max(0.0, at); break;
        case PiecePlace::Prepend:
            for (auto& p : x.pieces) p.at += span;
            x.lastAppendAt += span;
            s.duration += span;
            at = 0;
            break;
    }
    SequencePiece piece;
    piece.at = at;
    piece.span = span;
    piece.child = child;
    x.pieces.push_back(std::move(piece));
    // A joined or inserted piece may end before the current end, so the duration grows only when
    // needed.
    s.duration = std::max(s.duration, at + span);
    // From here on the pass, kill() and the counts skip the child as a tween of its own.
    c->parent = seq;
    dirty_ = true;  // compaction drops it from the running list
    return true;
}

bool TweenStore::addCallback(std::uint32_t seq, double at, bool append, std::function<void()> fn) {
    if (!buildable(seq) || !fn) return false;
    TweenRecord& s = slots_[seq];
    SequencePiece piece;
    piece.at = append ? s.duration : std::max(0.0, at);
    piece.callback = std::move(fn);
    // A callback takes no time, but one placed past the end extends the sequence: at 0.8 in a 0.5
    // s sequence, the duration becomes 0.8.
    s.duration = std::max(s.duration, piece.at);
    extras_[seq].pieces.push_back(std::move(piece));
    return true;
}

bool TweenStore::addInterval(std::uint32_t seq, double seconds, bool prepend) {
    if (!buildable(seq)) return false;
    // Zero, negative and NaN gaps are accepted and change nothing.
    if (!(seconds > 0)) return true;
    TweenRecord& s = slots_[seq];
    if (prepend) {
        TweenExtras& x = extras_[seq];
        for (auto& p : x.pieces) p.at += seconds;
        x.lastAppendAt += seconds;
    }
    // A gap is not stored as a piece. At the end it is just extra duration, which the next append
    // starts after and which holds back onComplete.
    s.duration += seconds;
    return true;
}

}  // namespace engine::detail
