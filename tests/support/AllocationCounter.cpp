/*
 * Replaces global operator new and delete with versions over malloc and free that count
 * allocations. The replaced forms of new pass through Count(), which raises the calling thread's
 * total and, while that thread has a CountedScope open, the shared count as well. Deletes change
 * no count.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Per thread: a benchmark counts what its own loop allocates, not what a
// worker (the saved game's writer, the audio thread) does meanwhile.
thread_local uint64_t t_total = 0;
// Atomic because scopes on several threads may add to it; relaxed order is enough, as no other
// data depends on it.
std::atomic<uint64_t> g_counted{0};
// Only the thread that opened a scope counts: the saved game's writer thread
// allocates at its own pace, outside any frame.
thread_local int t_scopes = 0;
bool g_abort = false;

void Count() {
    ++t_total;
    if (t_scopes <= 0) return;
    g_counted.fetch_add(1, std::memory_order_relaxed);
    AllocationCounter::OnCountedAllocation();
    if (g_abort) std::abort();
}

void* Allocate(std::size_t size) {
    Count();
    // malloc(0) may return null, which would look like a failure here, so a size of 0 asks for one
    // byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Count();
    const std::size_t a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc may require: 100
    // bytes at 64 become 163 / 64 * 64 = 128.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

void AllocationCounter::OnCountedAllocation() {
    // The empty asm counts as a side effect, so the compiler keeps the calls to this otherwise
    // empty function.
    asm volatile("");
}

uint64_t AllocationCounter::Total() {
    return t_total;
}

uint64_t AllocationCounter::Counted() {
    return g_counted.load(std::memory_order_relaxed);
}

AllocationCounter::CountedScope::CountedScope() {
    g_abort = std::getenv("QD_ALLOC_ABORT") != nullptr;
    // A count, not a flag, so closing a nested scope leaves the outer one counting.
    ++t_scopes;
}

AllocationCounter::CountedScope::~CountedScope() {
    --t_scopes;
}

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Counted before malloc, so a failed request counts too; failure returns null instead of
    // throwing.
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
