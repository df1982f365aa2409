/*
 * Runs a message loop on a thread of its own and lets a test wait for it. The constructor returns
 * once that thread is published as the draw thread and has freed a first marker; drain posts
 * another marker and blocks until it is freed. EventCount stands apart: a counter under a mutex,
 * whose waits end after kPatience.
 */
#include "support/draw_loop.h"

#include <chrono>
#include <future>

#include "foundation/PetThread/thread.h"
#include "foundation/draw_thread.h"
#include "foundation/jni/java_env.h"

namespace {

constexpr std::chrono::seconds kPatience(30);

// Keeps its promise when it is freed, whether it was delivered or not.
struct Marker : MessageData {
    ~Marker() override { passed.set_value(); }
    std::promise<void> passed;
};

void awaitMarker(const ThreadLink& link) {
    auto marker = std::make_unique<Marker>();
    // Taken before the marker is moved into the message, since the loop may free it at once.
    const std::future<void> passed = marker->passed.get_future();
    // As a delayed message it queues behind the timers that are due.
    if (link.with([&](Thread& thread) { return thread.PostDelayed(0, nullptr, kDisposeMessage, std::move(marker)); })) {
        passed.wait();
    }
}

}  // namespace

void EventCount::add() {
    const std::lock_guard lock(mutex_);
    ++count_;
    raised_.notify_all();
}

int EventCount::count() const {
    const std::lock_guard lock(mutex_);
    return count_;
}

bool EventCount::reaches(int goal) const {
    std::unique_lock lock(mutex_);
    return raised_.wait_for(lock, kPatience, [&] { return count_ >= goal; });
}

DrawLoop::DrawLoop() {
    std::promise<void> started;
    const std::future<void> hasStarted = started.get_future();
    thread_ = std::thread([started = std::move(started)]() mutable {
        const JavaAttachment attachment;
        Thread* thread = ThreadManager::WrapCurrentThread();
        setDrawThread(thread);
        started.set_value();
        thread->Run();
        releaseDrawThread();
    });
    hasStarted.wait();
    drain();
}

DrawLoop::~DrawLoop() {
    // Must come before the join, which waits for Run to return.
    quitDrawThread();
    thread_.join();
}

void DrawLoop::drain() const {
    ThreadLink link;
    {
        // Held for fetching the link alone: a handler that needs this lock could not finish while
        // drain waited under it.
        const CritScope lock(engineLock());
        link = drawThread();
    }
    awaitMarker(link);
}
