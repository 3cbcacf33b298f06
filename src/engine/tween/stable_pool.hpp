#pragma once
// A growable array whose elements never move: storage comes in fixed chunks,
// so a reference taken before growing stays valid (tween callbacks make new
// tweens while a record is in use) and neighbours share cache lines, which a
// deque of large records does not give.

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine::detail {

template <class T, std::size_t ChunkBits = 8>
class StablePool {
public:
    static constexpr std::size_t kChunk = std::size_t{1} << ChunkBits;

    std::size_t size() const { return size_; }

    T& emplaceBack() {
        if (size_ == chunks_.size() * kChunk) chunks_.push_back(std::make_unique<std::array<T, kChunk>>());
        return (*this)[size_++];
    }

    T& operator[](std::size_t i) { return (*chunks_[i >> ChunkBits])[i & (kChunk - 1)]; }
    const T& operator[](std::size_t i) const { return (*chunks_[i >> ChunkBits])[i & (kChunk - 1)]; }

private:
    std::vector<std::unique_ptr<std::array<T, kChunk>>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace engine::detail
