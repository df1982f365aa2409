#include "media/worker.h"

#include <thread>
#include <utility>

namespace {
thread_local const Worker* currentWorker = nullptr;
}  // namespace

void Worker::give(std::function<void()> job) {
    const std::lock_guard lock(mutex_);
    if (!running_) std::thread(&Worker::run, this).detach();
    running_ = true;
    next_.swap(job);
}

void Worker::awaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !running_ || currentWorker == this; });
}

void Worker::run() noexcept {
    currentWorker = this;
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
    running_ = next_ != nullptr;
    if (!running_) idle_.notify_all();
    return std::exchange(next_, nullptr);
}
