// At most one thread, which exists only while there is a job. Whoever gives it a job never waits for the last one.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

/// Must outlive its thread.
class Worker {
public:
    /// The job runs when the one at hand has returned, unless a later one has taken its place by then. An exception
    /// ends that job only. Throws when the system has no thread to give.
    void give(std::function<void()> job);
    /// Returns at once on the worker's own thread.
    void awaitIdle();

private:
    void run() noexcept;
    std::function<void()> takeJob();

    std::mutex mutex_;
    std::condition_variable idle_;
    std::function<void()> next_;
    std::optional<std::thread::id> thread_;
};
