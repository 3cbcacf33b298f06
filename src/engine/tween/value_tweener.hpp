#pragma once
// The value a tween drives: where it starts, where it ends and how to write
// it. The start value is read when the tween starts (after its delay), so a
// panel tweened "to" a spot starts from wherever it stands at that moment.

#include <functional>
#include <utility>

namespace engine::detail {

class TweenerCore {
public:
    virtual ~TweenerCore() = default;
    // Reads the start value from the getter, if the tween has one.
    virtual void capture() = 0;
    // Writes the value at eased progress `p` (may leave 0..1 with Back eases).
    virtual void apply(float p) = 0;
    // Writes the exact end value (or the exact start value after an odd
    // number of yoyo rounds), never an interpolated one.
    virtual void applyEnd(bool atEnd) = 0;
};

template <class V>
class ValueTweener final : public TweenerCore {
public:
    using Getter = std::function<V()>;
    using Setter = std::function<void(V)>;

    ValueTweener(Getter get, Setter set, V to) : get_(std::move(get)), set_(std::move(set)), to_(to) {}
    ValueTweener(V from, V to, Setter set) : set_(std::move(set)), from_(from), to_(to) {}

    void capture() override {
        if (get_) from_ = get_();
    }
    void apply(float p) override { set_(from_ * (1.0f - p) + to_ * p); }
    void applyEnd(bool atEnd) override { set_(atEnd ? to_ : from_); }

private:
    Getter get_;
    Setter set_;
    V from_{};
    V to_{};
};

}  // namespace engine::detail
