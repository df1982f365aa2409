// Threads, each with its message queue. An owned thread is started by us, is attached to the Java VM for its lifetime
// and is always joined. A wrapped thread is the host's: its Thread object belongs to that OS thread, and nobody else
// deletes it.
#pragma once

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/PetThread/message_queue.h"

class Thread;

class Runnable {
public:
    virtual ~Runnable() = default;
    virtual void Run(Thread* thread) = 0;
};

enum ThreadPriority { PRIORITY_HIGH, PRIORITY_ABOVE_NORMAL, PRIORITY_NORMAL, PRIORITY_IDLE };

/// Leads to a thread for as long as that exists. Copies may be used from any thread.
class ThreadLink {
public:
    ThreadLink() = default;
    ThreadLink(Thread* thread) noexcept;

    /// Answers `use(thread)`, during which the thread is not destroyed, or false when it is gone.
    template <class Use>
    bool with(Use use) const {
        if (!cell_) return false;
        const CritScope lock(cell_->crit);
        return cell_->thread && use(*cell_->thread);
    }

private:
    friend class Thread;

    struct Cell {
        CriticalSection crit;
        Thread* thread = nullptr;
    };
    std::shared_ptr<Cell> cell_;
};

class Thread : public MessageQueue {
public:
    explicit Thread(std::unique_ptr<Server> server = nullptr);
    /// Stops the thread and frees its pending messages. Never on the thread itself.
    ~Thread() override;

    /// Null on a thread that was neither started nor wrapped here.
    static Thread* Current() noexcept;
    bool IsCurrent() const noexcept { return Current() == this; }
    bool IsOwned() const noexcept { return owned_; }
    bool IsStarted() const noexcept { return started_; }
    /// Whether the thread has ever entered its message loop.
    bool IsHaveLooper() const noexcept { return haveLooper_; }

    /// False when a signal cut the sleep short.
    static bool SleepMs(int ms) noexcept;

    std::string name() const;
    /// The address of `object`, when given, follows the name.
    bool SetName(std::string_view name, const void* object = nullptr);
    /// False once started.
    bool SetPriority(ThreadPriority priority) noexcept;

    /// The loop waits without `lock`, takes it before it takes a message out of the queue, and holds it until the
    /// handler has returned. So whatever is cleared or destroyed under that lock gets no further message.
    void SetDispatchLock(CriticalSection* lock) noexcept { dispatchLock_ = lock; }

    /// Runs `runnable`, or the message loop without one, on a new OS thread. False for a wrapped or started thread,
    /// and when the system has no thread or no descriptors to give.
    bool Start(Runnable* runnable = nullptr);
    /// Quit, then Join.
    virtual void Stop();
    /// Waits for an owned thread to end, or for a wrapped thread's loop to return. When the caller holds the dispatch
    /// lock, the loop returns without delivering what is left. A wrapped thread must not unwrap itself meanwhile.
    void Join();

    /// The message loop, until the queue quits.
    virtual void Run();
    /// The message loop, until the queue quits or no message has come for `cms` milliseconds. An exception from a
    /// handler ends that message only.
    bool ProcessMessages(int cms);

    /// Has this thread handle the message and waits until it has, or until the message is cleared. The caller must
    /// not hold this thread's dispatch lock.
    virtual void Send(MessageHandler* handler, uint32_t id = 0, MessageDataPtr data = nullptr);
    void ReceiveSends() override;

protected:
    void extract(const MessageHandler* handler, uint32_t id, MessageList& removed) noexcept override;

private:
    friend class ThreadLink;
    friend class ThreadManager;

    /// Lies on the stack of its caller, who waits for `ready`.
    struct _SendMessage {
        Server* callersServer = nullptr;
        MessageList message;
        CriticalSection crit;
        bool ready = false;

        bool isReady() noexcept;
        /// The record may be gone as soon as this returns.
        void finish() noexcept;
    };

    static void* PreRun(void* thread) noexcept;
    template <class Work>
    bool underDispatchLock(Work work);
    _SendMessage* takeSend();
    bool hasSends() const;
    void releaseSenders() noexcept;
    void countLoops(int change);

    std::list<_SendMessage*> sends_;
    std::string name_;
    ThreadPriority priority_ = PRIORITY_NORMAL;
    bool owned_ = true;
    pthread_t handle_{};
    Runnable* runnable_ = nullptr;
    ThreadLink link_;
    std::atomic<bool> started_ = false;
    std::atomic<bool> haveLooper_ = false;
    std::atomic<CriticalSection*> dispatchLock_ = nullptr;
    std::atomic<bool> abandoned_ = false;

    std::mutex joinMutex_;
    std::condition_variable loopReturned_;
    int runningLoops_ = 0;  // The whole body of an owned thread counts as one.
};

/// Gives the calling thread a current Thread for the length of a scope, unless it has one.
class AutoThread final : public Thread {
public:
    explicit AutoThread(std::unique_ptr<Server> server = nullptr);
    ~AutoThread() override;
};

class ThreadManager {
public:
    static Thread* CurrentThread() noexcept { return key_; }
    static void SetCurrent(Thread* thread) noexcept { key_ = thread; }

    /// The caller's current Thread, which is made now if it has none. A new one lives until UnwrapCurrentThread or
    /// until the OS thread ends.
    static Thread* WrapCurrentThread();
    /// Does nothing on an owned thread. Not from inside the thread's loop.
    static void UnwrapCurrentThread() noexcept;

    static void Add(Thread* thread);
    static void Remove(Thread* thread) noexcept;
    /// Stops every thread; the caller's own is only told to quit.
    static void StopAllThreads_();

private:
    static ThreadManager& g_thmgr();

    static constinit inline thread_local Thread* key_ = nullptr;

    std::vector<Thread*> threads_;
    CriticalSection crit_;
};
