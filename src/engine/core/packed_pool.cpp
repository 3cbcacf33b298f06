#include "engine/core/packed_pool.hpp"

#include <memory_resource>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define PARKOUR_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define PARKOUR_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define PARKOUR_POISON(p, n) ((void)(p), (void)(n))
#define PARKOUR_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::detail {

namespace {

constexpr std::size_t kAlign = alignof(std::max_align_t);  // what operator new guarantees

// The pool aligns a block only to its size's own alignment: sizes are
// rounded to whole steps of kAlign, so every block starts on one.
std::size_t blockSize(std::size_t size) { return size == 0 ? kAlign : (size + kAlign - 1) / kAlign * kAlign; }

// The standard library's pool: one pool per block size, blocks cut from
// chunks in address order, its own lock. Its bookkeeping sits apart from the
// blocks, so a freed block can be poisoned whole.
std::pmr::synchronized_pool_resource& pool() {
    // Never destroyed: components may be freed during static destruction.
    static auto* p = new std::pmr::synchronized_pool_resource(
        std::pmr::pool_options{.max_blocks_per_chunk = 4096, .largest_required_pool_block = kMaxPacked});
    return *p;
}

}  // namespace

void* allocatePacked(std::size_t size) {
    if (size > kMaxPacked) return ::operator new(size);
    void* p = pool().allocate(blockSize(size), kAlign);
    PARKOUR_UNPOISON(p, size);
    return p;
}

void freePacked(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size > kMaxPacked) {
        ::operator delete(p);  // unsized: clang enables sized deallocation only on request
        return;
    }
    // A component used after it was freed is caught by the address sanitizer.
    PARKOUR_POISON(p, size);
    pool().deallocate(p, blockSize(size), kAlign);
}

}  // namespace engine::detail
