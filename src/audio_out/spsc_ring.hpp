#pragma once
// A fixed-size queue from one producer thread to one consumer thread, without
// locks: the main thread hands the audio callback its commands through one,
// and the callback hands back the voices it is done with through another.
// Neither side ever waits or allocates; a full ring refuses the push.

#include <array>
#include <atomic>
#include <cstddef>
#include <new>
#include <optional>

namespace audio_out {

template <class T, std::size_t Capacity>
class SpscRing {
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "a power of two");

public:
    static constexpr std::size_t capacity() { return Capacity; }

    // Producer side.
    bool push(const T& value) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == Capacity) return false;
        slots_[tail & (Capacity - 1)] = value;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer side.
    std::optional<T> pop() {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return std::nullopt;
        T value = slots_[head & (Capacity - 1)];
        head_.store(head + 1, std::memory_order_release);
        return value;
    }

private:
    // Apart, so the two threads do not write to the same cache line.
    alignas(64) std::atomic<std::size_t> head_{0};
    alignas(64) std::atomic<std::size_t> tail_{0};
    std::array<T, Capacity> slots_{};
};

}  // namespace audio_out
