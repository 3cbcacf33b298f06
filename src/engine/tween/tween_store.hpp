#pragma once
// Storage and stepping of every tween of one manager. Tweens live in slots
// that are reused; a slot's generation changes when it is freed, which is what
// makes an old TweenHandle read as inactive instead of reaching a newer tween.
//
// Nothing is removed from the running list while it is being walked: kills
// only mark, and tweens made during a pass wait in `pending_` for the next one.
// Records never move (StablePool), so one stays put while callbacks add tweens.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/loop_type.hpp"
#include "engine/tween/stable_pool.hpp"
#include "engine/tween/value_tweener.hpp"

namespace engine::detail {

inline constexpr std::uint32_t kNoSlot = 0xffffffffu;

// One piece of a sequence: a nested tween, a callback, or (neither) an interval.
struct SequencePiece {
    double at = 0;                   // start, seconds into the sequence
    double span = 0;                 // a nested tween's whole length, delay and loops included
    std::uint32_t child = kNoSlot;
    std::function<void()> callback;
    double shown = -1;               // child time last rendered
    bool fired = false;              // callback already called in this loop
};

// Where a nested tween goes in its sequence.
enum class PiecePlace { Append, Join, Insert, Prepend };

// What a step reads, and nothing else: one 64-byte line per tween, so a pass
// over many running tweens streams through memory. Everything a step does not
// need (callbacks, the target's handle, sequence pieces) is in TweenExtras,
// kept apart under the same slot.
struct TweenRecord {
    double elapsed = 0;              // on its own clock, delay included
    double delay = 0;
    double duration = 0;             // one loop; for a sequence, the end of its last piece
    std::unique_ptr<TweenerCore> core;
    // The target's anchor while `linked` (kept alive by TweenExtras::target):
    // its `target` reads null once the object is gone.
    const Anchor* anchor = nullptr;
    std::uint32_t generation = 1;
    std::uint32_t parent = kNoSlot;  // owning sequence, if nested
    int loops = 1;                   // -1: forever
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool inUse : 1 = false;
    bool isSequence : 1 = false;
    bool started : 1 = false;
    bool completed : 1 = false;
    bool killed : 1 = false;
    bool completing : 1 = false;     // inside kill(complete = true)
    bool paused : 1 = false;
    bool independent : 1 = false;    // counts real time instead of game time
    bool linked : 1 = false;
    bool hasOnUpdate : 1 = false;

    bool alive() const { return inUse && !killed && !completed; }
    bool infinite() const { return loops < 0 && duration > 0; }
    double span() const { return delay + duration * (loops > 1 ? loops : 1); }
    // Linked to an object that is gone.
    bool orphaned() const { return linked && (!anchor || !anchor->target); }
};
static_assert(sizeof(TweenRecord) <= 64, "a tween's stepping record is one cache line");

// The rest of a tween, read when it starts, ends, calls back or is searched for.
struct TweenExtras {
    Handle<Object> target;
    const void* targetKey = nullptr; // compared only, never read: the target may be gone
    std::function<void()> onStart, onUpdate, onComplete;
    long long loopIndex = -1;        // sequences: the loop being played
    std::vector<SequencePiece> pieces;
    double lastAppendAt = 0;
};

class TweenStore {
public:
    std::uint32_t create(bool isSequence, std::unique_ptr<TweenerCore> core, double duration);
    std::uint32_t generation(std::uint32_t slot) const { return slots_[slot].generation; }
    TweenExtras& extras(std::uint32_t slot) { return extras_[slot]; }

    // The record behind a handle, or nullptr once its slot was freed.
    TweenRecord* find(std::uint32_t slot, std::uint32_t generation);
    const TweenRecord* find(std::uint32_t slot, std::uint32_t generation) const;
    // The top-level tween that drives `slot` (itself unless nested).
    const TweenRecord& root(std::uint32_t slot) const;

    void update(double unscaledDelta, double scaledDelta);
    void kill(std::uint32_t slot, std::uint32_t generation, bool complete);
    int killTweensOf(const void* key, bool complete);
    bool isTweening(const void* key) const;
    void killAll();
    std::size_t activeCount() const;

    // Sequence building; false (and nothing changed) when the piece cannot go in.
    bool addTween(std::uint32_t seq, PiecePlace place, double at, std::uint32_t child, std::uint32_t childGen);
    bool addCallback(std::uint32_t seq, double at, bool append, std::function<void()> fn);
    bool addInterval(std::uint32_t seq, double seconds, bool prepend);

private:
    enum class Outcome { Running, Finished, Stopped, Gone };

    Outcome render(std::uint32_t slot, double time, std::uint32_t rootSlot);
    bool stepPlain(TweenRecord& t);
    Outcome renderSequence(std::uint32_t slot, long long loop, double intoLoop, bool backward, std::uint32_t rootSlot);
    Outcome renderPieces(std::uint32_t slot, double at, bool forward, std::uint32_t rootSlot);
    bool halted(std::uint32_t rootSlot) const;
    bool buildable(std::uint32_t seq) const;
    void compact();
    void release(std::uint32_t slot);

    StablePool<TweenRecord> slots_;
    StablePool<TweenExtras> extras_;      // same slots as slots_
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;   // top-level tweens, creation order
    std::vector<std::uint32_t> pending_;  // made during a pass; join at its end
    int depth_ = 0;                       // > 0 while tweens are being stepped
    bool dirty_ = false;                  // something ended or was nested since the last compaction
};

}  // namespace engine::detail
