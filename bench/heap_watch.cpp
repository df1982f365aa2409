/*
 * Puts counting wrappers around glibc's allocator for the whole process. While a HeapWatch lives,
 * each block is added to the totals after it is taken and subtracted before it is given back;
 * otherwise the wrappers only pass the call on. The totals are atomic because every thread's
 * allocations meet in them.
 */
#include "heap_watch.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<bool> watching = false;
thread_local bool isWatcher = false;
std::atomic<int64_t> allocations = 0;
std::atomic<int64_t> bytes = 0;
std::atomic<int64_t> peak = 0;

void* noteTaken(void* block) {
    if (!watching || !block) return block;
    if (!isWatcher) ++allocations;
    const int64_t now = bytes += malloc_usable_size(block);
    // A failed exchange reloads `seen`, so the loop ends as soon as another thread has stored a
    // peak at least as high.
    for (int64_t seen = peak; seen < now && !peak.compare_exchange_weak(seen, now);) {
    }
    return block;
}

void* noteGivenBack(void* block) {
    // The size can be read only while the block is still allocated. Null counts as 0 bytes.
    if (watching) bytes -= malloc_usable_size(block);
    return block;
}

}  // namespace

#pragma GCC visibility push(default)
extern "C" {
void* malloc(size_t size) noexcept { return noteTaken(__libc_malloc(size)); }
void* calloc(size_t count, size_t size) noexcept { return noteTaken(__libc_calloc(count, size)); }
void* realloc(void* block, size_t size) noexcept { return noteTaken(__libc_realloc(noteGivenBack(block), size)); }
void* memalign(size_t alignment, size_t size) noexcept { return noteTaken(__libc_memalign(alignment, size)); }
void* aligned_alloc(size_t alignment, size_t size) noexcept { return memalign(alignment, size); }
void free(void* block) noexcept { __libc_free(noteGivenBack(block)); }

int posix_memalign(void** block, size_t alignment, size_t size) noexcept {
    *block = memalign(alignment, size);
    return *block ? 0 : ENOMEM;
}
}
#pragma GCC visibility pop

HeapWatch::HeapWatch() {
    // Cleared before counting starts, or early allocations would be lost.
    allocations = bytes = peak = 0;
    watching = isWatcher = true;
}

// The mark is per thread, so the watch must end on the thread that began it.
HeapWatch::~HeapWatch() { watching = isWatcher = false; }

int64_t HeapWatch::allocationsElsewhere() const { return allocations; }

int64_t HeapWatch::peakBytes() const { return peak; }
