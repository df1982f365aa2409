// Sees every allocation of the process, also those of the C libraries: the program has its own malloc family, which
// passes the work on to glibc's.
#pragma once

#include <cstdint>

/// Counts from its construction on. One exists at a time.
class HeapWatch {
public:
    HeapWatch();
    ~HeapWatch();
    HeapWatch(const HeapWatch&) = delete;
    HeapWatch& operator=(const HeapWatch&) = delete;

    /// By threads other than the one that watches.
    int64_t allocationsElsewhere() const;
    /// The most that the heap has stood above where it began.
    int64_t peakBytes() const;
};
