/*
 * Runs jobs on a detached thread that takes them from a single slot and ends when it finds the
 * slot empty.
 */
#include "media/worker.h"

#include <utility>

void Worker::give(std::function<void()> job) {
    const std::lock_guard lock(mutex_);
    if (!thread_) {
        std::thread thread(&Worker::run, this);
        thread_ = thread.get_id();
        thread.detach();
    }
    // The displaced job leaves with the parameter, after the mutex is released.
    next_.swap(job);
}

void Worker::awaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !thread_ || *thread_ == std::this_thread::get_id(); });
}

void Worker::run() noexcept {
    while (const std::function<void()> job = takeJob()) {
        try {
            job();
        } catch (const std::exception&) {
            // Memory ran out, and the job has cleaned up after itself.
        }
    }
}

std::function<void()> Worker::takeJob() {
    const std::lock_guard lock(mutex_);
    if (!next_) {
        // Cleared under the same lock that found no job, so give either reaches this thread in
        // time or starts another.
        thread_.reset();
        idle_.notify_all();
    }
    return std::exchange(next_, nullptr);
}
