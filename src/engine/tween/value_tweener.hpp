#pragma once
// The value a tween drives: where it starts, where it ends and how to write
// it. The start value is read when the tween starts (after its delay), so a
// panel tweened "to" a spot starts from wherever it stands at that moment.

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/packed_pool.hpp"

namespace engine::detail {

template <class V>
class ValueTweener;

class TweenerCore {
public:
    virtual ~TweenerCore() = default;
    // Packed by size like components: a pass over many tweens reads their
    // records in a line and their tweeners nearly so.
    static void* operator new(std::size_t size) { return allocatePacked(size); }
    static void operator delete(void* p, std::size_t size) noexcept { freePacked(p, size); }
    // The float tweener behind this core, or null: the commonest tween is
    // stepped through it without a virtual call.
    ValueTweener<float>* asFloat() { return asFloat_; }
    // Reads the start value from the getter, if the tween has one.
    virtual void capture() = 0;
    // Writes the value at eased progress `p` (may leave 0..1 with Back eases).
    virtual void apply(float p) = 0;
    // Writes the exact end value (or the exact start value after an odd
    // number of yoyo rounds), never an interpolated one.
    virtual void applyEnd(bool atEnd) = 0;

protected:
    ValueTweener<float>* asFloat_ = nullptr;
};

template <class V>
class ValueTweener final : public TweenerCore {
public:
    using Getter = std::function<V()>;
    using Setter = std::function<void(V)>;

    ValueTweener(Getter get, Setter set, V to) : set_(std::move(set)), to_(to), get_(std::move(get)) { noteFloat(); }
    ValueTweener(V from, V to, Setter set) : set_(std::move(set)), from_(from), to_(to) { noteFloat(); }

    void capture() override {
        if (get_) from_ = get_();
    }
    void apply(float p) override { set_(from_ * (1.0f - p) + to_ * p); }
    void applyEnd(bool atEnd) override { set_(atEnd ? to_ : from_); }

private:
    void noteFloat() {
        if constexpr (std::is_same_v<V, float>) asFloat_ = this;
    }

    // What a step reads first, then the getter, read once at the start.
    Setter set_;
    V from_{};
    V to_{};
    Getter get_;
};

}  // namespace engine::detail
