// The one kind of lock: recursive, and taken through a CritScope.
#pragma once

#include <pthread.h>

#include <atomic>
#include <mutex>

class CriticalSection {
public:
    CriticalSection() noexcept;
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter() noexcept;
    void Leave() noexcept;

    /// Enters unless another thread holds the lock.
    [[nodiscard]] bool TryEnter() noexcept;

    /// Waits for the lock, but gives up within a few milliseconds once `giveUp` is set: for a thread that the lock's
    /// holder may be about to join. With the flag already set it never enters.
    /// Threads that wait in Enter go first, so a loop that always has work cannot keep the host out.
    [[nodiscard]] bool EnterUnless(const std::atomic<bool>& giveUp) noexcept;

    bool CurrentThreadIsOwner() const noexcept;

private:
    void noteEntry() noexcept;
    void letWaitersGoFirst(const std::atomic<bool>& giveUp) const noexcept;

    pthread_mutex_t mutex_;
    std::atomic<pthread_t> owner_{};
    int depth_ = 0;
    /// How many calls of Enter have begun, and how many of them have got the lock. Both wrap.
    std::atomic<unsigned> arrivals_ = 0;
    std::atomic<unsigned> admissions_ = 0;
};

class CritScope {
public:
    explicit CritScope(CriticalSection& lock) noexcept : lock_(&lock) { lock.Enter(); }
    explicit CritScope(CriticalSection* lock) noexcept : CritScope(*lock) {}
    /// A wait that may give up: `const CritScope lock(engineLock(), cancelled); if (!lock) return;`
    CritScope(CriticalSection& lock, const std::atomic<bool>& giveUp) noexcept
        : lock_(lock.EnterUnless(giveUp) ? &lock : nullptr) {}
    /// No wait at all: `if (const CritScope lock{engineLock(), std::try_to_lock}) ...`
    CritScope(CriticalSection& lock, std::try_to_lock_t) noexcept : lock_(lock.TryEnter() ? &lock : nullptr) {}
    ~CritScope() {
        if (lock_) lock_->Leave();
    }
    CritScope(const CritScope&) = delete;
    CritScope& operator=(const CritScope&) = delete;

    explicit operator bool() const noexcept { return lock_ != nullptr; }

private:
    CriticalSection* lock_;
};
