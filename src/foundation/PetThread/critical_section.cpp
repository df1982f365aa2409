#include "foundation/PetThread/critical_section.h"

#include <chrono>
#include <ctime>

namespace {

// How long a waiter that may give up sleeps before it looks at its flag again. It gets a freed lock at once.
constexpr long kGiveUpCheckNanoseconds = 5'000'000;
constexpr timespec kTimeForWaiters{0, 1'000'000};

// A wait against the wall clock lasts as much longer as the clock is set back meanwhile, and the holder of the lock may
// be waiting for this thread to give up. ThreadSanitizer knows only the wall-clock form.
#if defined(__SANITIZE_THREAD__)
#define QUILLBY_WALL_CLOCK_LOCK_ONLY
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUILLBY_WALL_CLOCK_LOCK_ONLY
#endif
#endif
#ifdef QUILLBY_WALL_CLOCK_LOCK_ONLY
using GiveUpClock = std::chrono::system_clock;
int lockBefore(pthread_mutex_t* mutex, const timespec* time) { return pthread_mutex_timedlock(mutex, time); }
#else
using GiveUpClock = std::chrono::steady_clock;
int lockBefore(pthread_mutex_t* mutex, const timespec* time) {
    return pthread_mutex_clocklock(mutex, CLOCK_MONOTONIC, time);
}
#endif

// The kernel holds the deadline against its own clock, so it is read from the standard library's, which a program
// that paces the engine by a clock of its own leaves alone.
timespec nextGiveUpCheck() noexcept {
    const auto due = GiveUpClock::now().time_since_epoch() + std::chrono::nanoseconds(kGiveUpCheckNanoseconds);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(due);
    return {static_cast<time_t>(seconds.count()), static_cast<long>((due - seconds).count())};
}

}  // namespace

CriticalSection::CriticalSection() noexcept {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&mutex_, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

CriticalSection::~CriticalSection() { pthread_mutex_destroy(&mutex_); }

void CriticalSection::Enter() noexcept {
    arrivals_.fetch_add(1, std::memory_order_relaxed);
    pthread_mutex_lock(&mutex_);
    admissions_.store(admissions_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    noteEntry();
}

void CriticalSection::Leave() noexcept {
    if (--depth_ == 0) owner_.store(pthread_t{}, std::memory_order_relaxed);
    pthread_mutex_unlock(&mutex_);
}

bool CriticalSection::TryEnter() noexcept {
    if (pthread_mutex_trylock(&mutex_) != 0) return false;
    noteEntry();
    return true;
}

bool CriticalSection::EnterUnless(const std::atomic<bool>& giveUp) noexcept {
    for (letWaitersGoFirst(giveUp); !giveUp; letWaitersGoFirst(giveUp)) {
        const timespec check = nextGiveUpCheck();
        if (lockBefore(&mutex_, &check) == 0) {
            noteEntry();
            return true;
        }
    }
    return false;
}

// A mutex goes to whoever asks first, and a thread that has just left it asks long before a sleeper has woken.
void CriticalSection::letWaitersGoFirst(const std::atomic<bool>& giveUp) const noexcept {
    if (CurrentThreadIsOwner()) return;
    const unsigned ahead = arrivals_.load(std::memory_order_relaxed);
    while (static_cast<int>(ahead - admissions_.load(std::memory_order_relaxed)) > 0 && !giveUp) {
        nanosleep(&kTimeForWaiters, nullptr);
    }
}

// Only the caller ever stores its own id, so a stale value cannot mislead it.
bool CriticalSection::CurrentThreadIsOwner() const noexcept {
    return pthread_equal(owner_.load(std::memory_order_relaxed), pthread_self()) != 0;
}

void CriticalSection::noteEntry() noexcept {
    if (depth_++ == 0) owner_.store(pthread_self(), std::memory_order_relaxed);
}
