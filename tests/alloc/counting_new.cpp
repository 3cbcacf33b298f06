// The replaced global allocation functions of this program: each forwards to
// malloc and, while counting is on, counts one allocation. Every form of
// operator new is replaced so none slips past the count.

#include "counting_new.hpp"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {
// Both counters belong to the calling thread, so what other threads allocate is not counted and no
// locking is needed.
thread_local bool counting = false;
thread_local long allocations = 0;
// A block freed on a different thread from the one that allocated it lowers the freeing thread's
// liveBytes, which can go below zero.
thread_local long long liveBytes = 0, peakBytes = 0, baseBytes = 0;

void* tracked(void* p) {
    if (p) {
        // The usable size is added rather than the requested one, because release() can read that
        // same figure from the pointer alone.
        liveBytes += static_cast<long long>(malloc_usable_size(p));
        if (liveBytes > peakBytes) peakBytes = liveBytes;
    }
    return p;
}

void release(void* p) {
    // The size has to be read before free(), as the block may not be queried afterwards.
    if (p) liveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

void* allocate(std::size_t size) {
    if (counting) ++allocations;
    // malloc(0) may return null, which orThrow() would take for a failed allocation.
    if (size == 0) size = 1;
    return tracked(std::malloc(size));
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    if (counting) ++allocations;
    const std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc wants a multiple of the alignment: 40 bytes at 32 give 71 / 32 * 32 = 64. A
    // size of zero rounds to 0, so one full alignment unit is requested instead.
    const std::size_t rounded = (size + a - 1) / a * a;
    return tracked(std::aligned_alloc(a, rounded == 0 ? a : rounded));
}

// The throwing forms of operator new may not return null; the nothrow forms skip this step and
// pass the null on.
void* orThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

namespace alloc_test {
void beginCounting() {
    allocations = 0;
    counting = true;
}
long endCounting() {
    counting = false;
    return allocations;
}
// Peak and base start level: with 1000 bytes live now and 1500 at the highest, the result is 500,
// even if all of it is freed again.
void resetPeakBytes() { peakBytes = baseBytes = liveBytes; }
long long peakBytesSinceReset() { return peakBytes - baseBytes; }
}  // namespace alloc_test

void* operator new(std::size_t size) { return orThrow(allocate(size)); }
void* operator new[](std::size_t size) { return orThrow(allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return orThrow(allocateAligned(size, a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return orThrow(allocateAligned(size, a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateAligned(size, a);
}

// Each form of delete can share release(), since free() takes blocks from malloc and aligned_alloc
// alike and the size is read from the block.
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }
