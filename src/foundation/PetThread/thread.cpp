/*
 * Runs message loops on threads, passes messages synchronously between them, and keeps a list of
 * all threads beside a thread-local pointer to the current one. Start creates an OS thread whose
 * PreRun runs either the Runnable or the loop in ProcessMessages. Send puts a record from the
 * caller's stack on the target's sends_ and sleeps on the caller's own server until finish marks
 * it ready. countLoops keeps runningLoops_, and Join waits for it to reach zero. To end a thread,
 * Quit must come before Join, and senders still queued must be released.
 */
#include "foundation/PetThread/thread.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "foundation/PetThread/assertion.h"
#include "foundation/guarded.h"
#include "foundation/holders.h"
#include "foundation/immortal.h"
#include "foundation/jni/java_env.h"

namespace {

constexpr size_t kExtraStackBytes = 2048;
constexpr int kHighSchedulingPriority = 6;
constexpr int kAboveNormalSchedulingPriority = 4;

class ThreadAttributes {
public:
    explicit ThreadAttributes(ThreadPriority priority) noexcept {
        pthread_attr_init(&attributes_);
        size_t stackBytes = 0;
        pthread_attr_getstacksize(&attributes_, &stackBytes);
        pthread_attr_setstacksize(&attributes_, stackBytes + kExtraStackBytes);
        // PRIORITY_IDLE is treated like PRIORITY_NORMAL: both keep the default scheduling policy.
        if (priority != PRIORITY_NORMAL && priority != PRIORITY_IDLE) raise(priority);
    }
    ~ThreadAttributes() { pthread_attr_destroy(&attributes_); }
    ThreadAttributes(const ThreadAttributes&) = delete;
    ThreadAttributes& operator=(const ThreadAttributes&) = delete;

    const pthread_attr_t* get() const noexcept { return &attributes_; }

private:
    void raise(ThreadPriority priority) noexcept {
        PET_ASSERT(priority == PRIORITY_HIGH || priority == PRIORITY_ABOVE_NORMAL);
        pthread_attr_setschedpolicy(&attributes_, SCHED_RR);
        sched_param scheduling{};
        if (pthread_attr_getschedparam(&attributes_, &scheduling) != 0) return;
        scheduling.sched_priority =
            priority == PRIORITY_HIGH ? kHighSchedulingPriority : kAboveNormalSchedulingPriority;
        pthread_attr_setschedparam(&attributes_, &scheduling);
    }

    pthread_attr_t attributes_;
};

void destroyWrapper(Thread* thread) {
    const std::unique_ptr<Thread> wrapper(thread);
    // The wrapper is deleted on leaving this function, after the current thread has been cleared.
    // Its destructor joins, and Join asserts that it does not run on the thread itself.
    if (thread->IsCurrent()) ThreadManager::SetCurrent(nullptr);
}

thread_local Owned<Thread, destroyWrapper> wrapperOfThisThread;

}  // namespace

// Shares the thread's cell, which outlives the thread; a null thread gives a link that leads
// nowhere.
ThreadLink::ThreadLink(Thread* thread) noexcept : cell_(thread ? thread->link_.cell_ : nullptr) {}

Thread::Thread(std::unique_ptr<Server> server) : MessageQueue(std::move(server)) {
    link_.cell_ = std::make_shared<ThreadLink::Cell>();
    link_.cell_->thread = this;
    SetName("Thread", this);
    ThreadManager::Add(this);
}

Thread::~Thread() {
    ThreadManager::Remove(this);
    {
        // Waits for a ThreadLink::with in progress; later ones find null and answer false.
        const CritScope lock(link_.cell_->crit);
        link_.cell_->thread = nullptr;
    }
    Thread::Stop();
    deactivate();
    releaseSenders();
}

Thread* Thread::Current() noexcept { return ThreadManager::CurrentThread(); }

bool Thread::SleepMs(int ms) noexcept {
    // 1500 ms becomes 1 s and 500,000,000 ns.
    const timespec duration{ms / 1000, ms % 1000 * 1'000'000L};
    return nanosleep(&duration, nullptr) == 0;
}

std::string Thread::name() const {
    const CritScope lock(crit_);
    return name_;
}

bool Thread::SetName(std::string_view name, const void* object) {
    char address[32] = "";
    if (object) std::snprintf(address, sizeof address, " %p", object);
    const CritScope lock(crit_);
    name_ = std::string(name) + address;
    return true;
}

bool Thread::SetPriority(ThreadPriority priority) noexcept {
    // The priority is read only when Start creates the OS thread.
    if (started_) return false;
    priority_ = priority;
    return true;
}

bool Thread::Start(Runnable* runnable) {
    if (!owned_ || (!runnable && !socketserver())) return false;
    // Held until the loop is counted. A Runnable that ends at once blocks in countLoops meanwhile,
    // so it cannot take the count from 0 to -1.
    const std::lock_guard lock(joinMutex_);
    if (started_) return false;
    runnable_ = runnable;
    if (pthread_create(&handle_, ThreadAttributes(priority_).get(), PreRun, this) != 0) return false;
    ++runningLoops_;
    started_ = true;
    // A timer armed right after the start must not miss the loop that is about to run.
    if (!runnable) haveLooper_ = true;
    return true;
}

void* Thread::PreRun(void* thread) noexcept {
    Thread& self = *static_cast<Thread*>(thread);
    ThreadManager::SetCurrent(&self);
    runGuarded([&] {
        const JavaAttachment attachment(self.name().c_str());
        self.runnable_ ? self.runnable_->Run(&self) : self.Run();
    });
    // Stands outside the guarded work, so an exception there still lets Join return. The Java
    // attachment has ended by now.
    self.countLoops(-1);
    return nullptr;
}

void Thread::Stop() {
    Quit();
    Join();
}

void Thread::Join() {
    if (!started_) return;
    PET_ASSERT(!IsCurrent());
    const CriticalSection* dispatchLock = dispatchLock_;
    // The loop may be about to take the very lock that the caller holds. The flag makes it give up
    // instead, or the two would wait for each other.
    if (dispatchLock && dispatchLock->CurrentThreadIsOwner()) abandoned_ = true;

    std::unique_lock lock(joinMutex_);
    loopReturned_.wait(lock, [this] { return runningLoops_ == 0; });
    // The exchange lets only one of several joiners call pthread_join.
    if (started_.exchange(false) && owned_) pthread_join(handle_, nullptr);
    abandoned_ = false;
}

void Thread::countLoops(int change) {
    const std::lock_guard lock(joinMutex_);
    runningLoops_ += change;
    // A wrapped thread counts as started while a loop runs on it: when a nested loop ends, the
    // count goes from 2 to 1 and it stays started.
    if (!owned_) started_ = runningLoops_ > 0;
    loopReturned_.notify_all();
}

void Thread::Run() { ProcessMessages(kForever); }

// False when the loop has been abandoned, and the work was not done.
template <class Work>
bool Thread::underDispatchLock(Work work) {
    // Read once, so the lock that is tested is the lock that is taken, even if SetDispatchLock is
    // called meanwhile.
    CriticalSection* dispatchLock = dispatchLock_;
    if (!dispatchLock) {
        runGuarded(work);
        return true;
    }
    const CritScope lock(*dispatchLock, abandoned_);
    if (lock) runGuarded(work);
    return static_cast<bool>(lock);
}

bool Thread::ProcessMessages(int cms) {
    const auto deliverOne = [this] {
        Message message;
        // The message was awaited without the dispatch lock and may have been cleared since; then
        // this round delivers nothing and the loop goes on.
        if (takeMessage(&message)) Dispatch(&message);
    };
    haveLooper_ = true;
    countLoops(+1);
    runGuarded([&] {
        // Each round gets a new deadline, so `cms` limits the silence and not the whole run. With
        // 100 ms and messages at 80 and 160 ms, the loop ends at about 260 ms.
        while (awaitMessage(Deadline(cms)) && underDispatchLock(deliverOne)) {
        }
    });
    // No loop will serve these senders any more. They are released before the count drops, since
    // that may let a Join return.
    if (IsQuitting()) releaseSenders();
    countLoops(-1);
    return true;
}

bool Thread::_SendMessage::isReady() noexcept {
    const CritScope lock(crit);
    return ready;
}

void Thread::_SendMessage::finish() noexcept {
    const CritScope lock(crit);
    ready = true;
    // Called under the lock, so the sender cannot see `ready` and drop the record while it is
    // still in use here.
    callersServer->WakeUp();
}

void Thread::Send(MessageHandler* handler, uint32_t id, MessageDataPtr data) {
    if (IsQuitting()) return;
    _SendMessage send;
    send.message.push_back({handler, id, std::move(data)});
    // A thread that waited for itself would never wake, so its own message is handled at once.
    if (IsCurrent()) return Dispatch(&send.message.front());

    // Gives a caller that has no Thread a server to sleep on.
    const AutoThread automatic;
    Thread* current_thread = Current();
    PET_ASSERT(current_thread != nullptr);
    send.callersServer = current_thread->socketserver();
    if (!send.callersServer) return;

    EnsureActive();
    {
        const CritScope lock(crit_);
        // Checked again under the lock that takeSend uses: a record is either refused here or
        // already listed when releaseSenders empties the list after a quit.
        if (IsQuitting()) return;
        sends_.push_back(&send);
        wakeUp();
    }
    // Serving the caller's own sends keeps two threads that send to each other from waiting for ever.
    while (!send.isReady()) {
        current_thread->ReceiveSends();
        send.callersServer->Wait(kForever);
    }
    // The waits may have used up a wake-up that was meant for the caller's loop.
    send.callersServer->WakeUp();
}

void Thread::ReceiveSends() {
    const auto serveOne = [this] {
        _SendMessage* send = takeSend();
        // The send may have been cleared between hasSends and the taking of the dispatch lock.
        if (!send) return;
        runGuarded([&] {
            // Lives in this scope only, so it is destroyed before the sender goes on.
            Message message = std::move(send->message.front());
            Dispatch(&message);
        });
        // Reached even when the handler throws, or the sender would wait for ever.
        send->finish();
    };
    while (hasSends() && underDispatchLock(serveOne)) {
    }
}

bool Thread::hasSends() const {
    const CritScope lock(crit_);
    return !sends_.empty();
}

Thread::_SendMessage* Thread::takeSend() {
    const CritScope lock(crit_);
    if (sends_.empty()) return nullptr;
    _SendMessage* send = sends_.front();
    sends_.pop_front();
    return send;
}

void Thread::releaseSenders() noexcept {
    while (_SendMessage* send = takeSend()) send->finish();
}

// Takes no lock itself, so the caller must hold crit_, which guards sends_.
void Thread::extract(const MessageHandler* handler, uint32_t id, MessageList& removed) noexcept {
    sends_.remove_if([&](_SendMessage* send) {
        if (!send->message.front().Match(handler, id)) return false;
        // The message is moved out before finish, after which the record may no longer exist.
        removed.splice(removed.end(), send->message);
        send->finish();
        return true;
    });
    MessageQueue::extract(handler, id, removed);
}

AutoThread::AutoThread(std::unique_ptr<Server> server) : Thread(std::move(server)) {
    if (!Current()) ThreadManager::SetCurrent(this);
}

AutoThread::~AutoThread() {
    // Clears only what this object installed, so an AutoThread inside another's scope leaves the
    // outer one current.
    if (IsCurrent()) ThreadManager::SetCurrent(nullptr);
}

ThreadManager& ThreadManager::g_thmgr() {
    static Immortal<ThreadManager> manager;
    return *manager;
}

Thread* ThreadManager::WrapCurrentThread() {
    if (key_) return key_;
    wrapperOfThisThread.reset(std::make_unique<Thread>().release());
    key_ = wrapperOfThisThread.get();
    // Not owned means that Start refuses it and Join never calls pthread_join on it.
    key_->owned_ = false;
    key_->started_ = true;
    return key_;
}

void ThreadManager::UnwrapCurrentThread() noexcept { wrapperOfThisThread.reset(); }

void ThreadManager::Add(Thread* thread) {
    const CritScope lock(g_thmgr().crit_);
    g_thmgr().threads_.push_back(thread);
}

void ThreadManager::Remove(Thread* thread) noexcept {
    const CritScope lock(g_thmgr().crit_);
    std::erase(g_thmgr().threads_, thread);
}

void ThreadManager::StopAllThreads_() {
    const CritScope lock(g_thmgr().crit_);
    // Stop includes Join, which a thread must not call on itself.
    for (Thread* thread : g_thmgr().threads_) thread->IsCurrent() ? thread->Quit() : thread->Stop();
}
