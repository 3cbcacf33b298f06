#include "engine/core/packed_pool.hpp"

#include <array>
#include <mutex>
#include <new>
#include <vector>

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

constexpr std::size_t kStep = 16;  // what operator new guarantees, and each slot keeps
constexpr std::size_t kClasses = kMaxPacked / kStep;
constexpr std::size_t kBlockBytes = 64 * 1024;

struct FreeSlot {
    FreeSlot* next;
};

// One size of slot: a free list, and the block being cut into fresh slots.
struct SizeClass {
    FreeSlot* free = nullptr;
    char* fresh = nullptr;
    char* freshEnd = nullptr;
};

class Pool {
public:
    void* take(std::size_t size) {
        const std::size_t slot = roundUp(size);
        std::lock_guard lock(mutex_);
        SizeClass& c = classes_[slot / kStep - 1];
        if (FreeSlot* f = c.free) {
            PARKOUR_UNPOISON(f, slot);
            c.free = f->next;
            return f;
        }
        if (c.fresh == c.freshEnd) {
            // The pool outlives every component (it is never destroyed), so
            // its blocks stay reachable and are not reported as leaks.
            char* block = static_cast<char*>(::operator new(kBlockBytes));
            blocks_.push_back(block);
            c.fresh = block;
            c.freshEnd = block + kBlockBytes / slot * slot;
            PARKOUR_POISON(block, kBlockBytes);
        }
        void* p = c.fresh;
        c.fresh += slot;
        PARKOUR_UNPOISON(p, slot);
        return p;
    }

    void give(void* p, std::size_t size) noexcept {
        const std::size_t slot = roundUp(size);
        std::lock_guard lock(mutex_);
        SizeClass& c = classes_[slot / kStep - 1];
        auto* f = static_cast<FreeSlot*>(p);
        f->next = c.free;
        c.free = f;
        // A component used after it was freed is caught by the address sanitizer.
        PARKOUR_POISON(p, slot);
    }

private:
    static std::size_t roundUp(std::size_t size) { return size == 0 ? kStep : (size + kStep - 1) / kStep * kStep; }

    std::mutex mutex_;
    std::array<SizeClass, kClasses> classes_{};
    std::vector<char*> blocks_;
};

Pool& pool() {
    static Pool* p = new Pool;  // never destroyed: components may be freed during static destruction
    return *p;
}

}  // namespace

void* allocatePacked(std::size_t size) {
    if (size > kMaxPacked) return ::operator new(size);
    return pool().take(size);
}

void freePacked(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size > kMaxPacked) {
        ::operator delete(p, size);
        return;
    }
    pool().give(p, size);
}

}  // namespace engine::detail
