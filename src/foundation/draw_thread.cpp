#include "foundation/draw_thread.h"

#include <utility>

#include "foundation/PetThread/thread.h"
#include "foundation/immortal.h"

namespace {

// The link has a lock of its own, so that a poster never waits for a frame to end.
struct DrawThreadSlot {
    CriticalSection crit;
    ThreadLink link;
};

DrawThreadSlot& slot() {
    static Immortal<DrawThreadSlot> instance;
    return *instance;
}

ThreadLink drawThreadLink() {
    const CritScope lock(slot().crit);
    return slot().link;
}

}  // namespace

CriticalSection& engineLock() {
    static Immortal<CriticalSection> lock;
    return *lock;
}

void setDrawThread(Thread* thread) {
    const CritScope engine(engineLock());
    if (thread) thread->SetDispatchLock(&engineLock());
    const CritScope lock(slot().crit);
    slot().link = thread;
}

void quitDrawThread() {
    const CritScope engine(engineLock());
    if (Thread* thread = drawThread()) thread->Quit();
    setDrawThread(nullptr);
}

// Under the engine lock, since others follow the pointer under it and the messages that are left may hold script
// values.
void releaseDrawThread() {
    const CritScope engine(engineLock());
    if (isOnDrawThread()) setDrawThread(nullptr);
    ThreadManager::UnwrapCurrentThread();
}

Thread* drawThread() {
    Thread* found = nullptr;
    drawThreadLink().with([&](Thread& thread) {
        found = &thread;
        return true;
    });
    return found;
}

bool isOnDrawThread() { return Thread::Current() && Thread::Current() == drawThread(); }

bool postToDrawThread(MessageHandler* handler, uint32_t id, MessageDataPtr data) {
    return drawThreadLink().with([&](Thread& thread) { return thread.Post(handler, id, std::move(data)); });
}
