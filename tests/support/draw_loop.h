// A draw thread without an engine, and a way to wait for what happens on it.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

/// A count that some threads raise and others wait for.
class EventCount {
public:
    void add();
    int count() const;
    /// False when the count has not reached `goal` within half a minute.
    [[nodiscard]] bool reaches(int goal = 1) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable raised_;
    int count_ = 0;
};

/// A thread that is the draw thread, and runs its loop, for the length of a scope. It is attached when there is a VM.
class DrawLoop {
public:
    DrawLoop();
    /// Not under the engine lock.
    ~DrawLoop();

    /// Returns once every message that is due now has been handled. Not under the engine lock.
    void drain() const;

private:
    std::thread thread_;
};
