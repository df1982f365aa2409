#include "foundation/PetThread/thread.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <thread>

#include "foundation/draw_thread.h"
#include "foundation/timer.h"
#include "support/draw_loop.h"

namespace {

using common_base::Time;
using testing::ElementsAre;

struct Handler : MessageHandler {
    explicit Handler(std::function<void(Message*)> work = [](Message*) {}) : work(std::move(work)) {}
    void OnMessage(Message* message) override { work(message); }
    std::function<void(Message*)> work;
};

struct Payload : MessageData {
    explicit Payload(EventCount& freed) : freed(freed) {}
    ~Payload() override { freed.add(); }
    EventCount& freed;
};

MessageDataPtr payload(EventCount& freed) { return std::make_unique<Payload>(freed); }

std::vector<uint32_t> idsDue(MessageQueue& queue) {
    std::vector<uint32_t> ids;
    for (Message message; queue.Get(&message, 0);) ids.push_back(message.id);
    return ids;
}

extern "C" [[gnu::weak]] void __ubsan_handle_dynamic_type_cache_miss(void*, void*, void*);

class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t count) {
        getrlimit(RLIMIT_NOFILE, &before_);
        const rlimit limit{count, before_.rlim_max};
        applied = setrlimit(RLIMIT_NOFILE, &limit) == 0;
    }
    ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &before_); }
    bool applied;

private:
    rlimit before_{};
};

TEST(Clock, ComparesAcrossTheWrap) {
    EXPECT_TRUE(common_base::TimeIsLater(0xFFFFFF00, 16));
    EXPECT_FALSE(common_base::TimeIsLater(16, 0xFFFFFF00));
    EXPECT_EQ(common_base::TimeDiff(16, 0xFFFFFF00), 272);
}

TEST(CriticalSection, IsRecursiveAndLetsAWaiterGiveUp) {
    CriticalSection lock;
    const CritScope outer(lock);
    { const CritScope inner(lock); }
    EXPECT_TRUE(lock.CurrentThreadIsOwner());

    EventCount waiting;
    std::atomic<bool> giveUp = false;
    std::thread waiter([&] {
        EXPECT_FALSE(lock.TryEnter());
        EXPECT_FALSE(lock.CurrentThreadIsOwner());
        waiting.add();
        EXPECT_FALSE(CritScope(lock, giveUp));
    });
    EXPECT_TRUE(waiting.reaches());
    giveUp = true;
    waiter.join();
}

// As the draw thread does between two messages, while the host waits to stop the movie.
TEST(CriticalSection, ALoopThatComesStraightBackDoesNotOvertakeAWaiter) {
    const auto isAsleep = [](pid_t thread) {
        std::string id, name, state;
        std::ifstream("/proc/self/task/" + std::to_string(thread) + "/stat") >> id >> name >> state;
        return state == "S";
    };
    CriticalSection lock;
    const std::atomic<bool> never = false;
    for (int round = 0; round < 20; ++round) {
        std::atomic<pid_t> waiterId = 0;
        bool served = false;
        lock.Enter();
        const std::jthread waiter([&] {
            waiterId = gettid();
            const CritScope turn(lock);
            served = true;
        });
        while (!isAsleep(waiterId)) std::this_thread::yield();
        lock.Leave();
        const CritScope again(lock, never);
        ASSERT_TRUE(served);
    }
}

TEST(MessageQueue, DueMessagesQueueBehindPostedOnesByTriggerThenByPosting) {
    MessageQueue queue;
    Handler handler;
    const uint32_t now = Time();
    for (uint32_t id : {3, 4, 5, 6}) queue.PostAt(now - 5, &handler, id);
    queue.PostAt(now - 9, &handler, 2);
    queue.Post(&handler, 1);
    EXPECT_THAT(idsDue(queue), ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(queue.GetDelay(), kForever);
}

// The triggers span nearly the whole 32-bit clock, so its wrap lies between two of them whatever the time is.
TEST(MessageQueue, NeitherTheWrapNorAFarMessageHoldsADueOneBack) {
    MessageQueue queue;
    Handler handler;
    queue.PostDelayed(INT32_MAX, &handler, 9);
    queue.PostAt(Time() - 1000, &handler, 2);
    queue.PostAt(Time() - 0x7FF00000, &handler, 1);
    queue.PostAt(Time() + 0x7FF00000, &handler, 8);
    EXPECT_THAT(idsDue(queue), ElementsAre(1, 2));
    EXPECT_GT(queue.GetDelay(), 0x7F000000);
}

TEST(MessageQueue, WaitsUntilADelayedMessageIsDue) {
    MessageQueue queue;
    Handler handler;
    const uint32_t due = common_base::TimeAfter(20);
    queue.PostAt(due, &handler, 1);
    Message message;
    ASSERT_TRUE(queue.Get(&message));
    EXPECT_LE(common_base::TimeUntil(due), 0);
    EXPECT_FALSE(queue.Get(&message, 5));
}

TEST(MessageQueue, ClearsByHandlerAndIdWhereverAMessageWaits) {
    EventCount freed;
    MessageQueue queue;
    Handler cleared, kept;
    queue.Post(nullptr, kDisposeMessage, payload(freed));
    queue.Post(&cleared, 1, payload(freed));
    queue.Post(&kept, 1);
    queue.PostDelayed(100000, &cleared, 2, payload(freed));
    queue.PostDelayed(100000, &cleared, 3, payload(freed));
    Message peeked;
    ASSERT_TRUE(queue.Peek(&peeked));
    EXPECT_EQ(peeked.phandler, &cleared);
    EXPECT_EQ(freed.count(), 1);

    MessageList removed;
    queue.Clear(&cleared, 3, &removed);
    EXPECT_EQ(removed.size(), 1u);
    queue.Clear(&cleared);
    EXPECT_EQ(freed.count(), 3);
    EXPECT_THAT(idsDue(queue), ElementsAre(1));

    const MessageData* data = removed.front().data.get();
    queue.PostDelayed(0, &kept, 4, std::move(removed.front().data));
    queue.PostDelayed(0, &kept, 4);
    EXPECT_EQ(queue.ClearDelayedMessage(&kept, 4, data).get(), data);
    EXPECT_THAT(idsDue(queue), ElementsAre(4));
}

TEST(MessageQueue, AfterQuitDeliversWhatWasPostedAndFreesWhatIsRefused) {
    EventCount freed;
    MessageQueue queue;
    Handler handler;
    queue.Post(&handler, 1);
    queue.Quit();
    EXPECT_FALSE(queue.Post(&handler, 2, payload(freed)));
    EXPECT_FALSE(queue.PostDelayed(0, &handler, 3, payload(freed)));
    EXPECT_EQ(freed.count(), 2);
    EXPECT_THAT(idsDue(queue), ElementsAre(1));
    queue.Restart();
    EXPECT_TRUE(queue.Post(&handler, 4));
}

TEST(MessageQueue, ADestroyedHandlerLeavesNoMessageEvenWhenItsDataOwnsAnotherHandler) {
    struct Owner : MessageData {
        Handler inner;
    };
    MessageQueue first, second;
    {
        Handler outer;
        auto owner = std::make_unique<Owner>();
        second.Post(&owner->inner, 1);
        second.PostDelayed(0, &outer, 2);
        first.Post(&outer, 3, std::move(owner));
    }
    EXPECT_EQ(first.GetDelay(), kForever);
    EXPECT_EQ(second.GetDelay(), kForever);
}

TEST(Server, ManyWakeUpsEndOneWaitAndASignalEndsNone) {
    Server server;
    for (int i = 0; i < 100000; ++i) server.WakeUp();
    EXPECT_TRUE(server.Wait(kForever));

    const auto before = signal(SIGUSR1, [](int) {});
    std::atomic<bool> done = false;
    EventCount mayEnd;
    std::thread waiter([&] {
        const uint32_t end = common_base::TimeAfter(30);
        EXPECT_TRUE(server.Wait(30));
        EXPECT_LE(common_base::TimeUntil(end), 0);
        done = true;
        EXPECT_TRUE(mayEnd.reaches());
    });
    while (!done) {
        pthread_kill(waiter.native_handle(), SIGUSR1);
        std::this_thread::yield();
    }
    mayEnd.add();
    waiter.join();
    signal(SIGUSR1, before);
}

TEST(Server, WaitsOnDescriptorsAbove1024) {
    const DescriptorLimit limit(2048);
    if (!limit.applied) GTEST_SKIP() << "this process may not have that many descriptors";
    std::vector<int> fillers;
    do fillers.push_back(open("/dev/null", O_RDONLY));
    while (fillers.back() >= 0 && fillers.back() < 1100);
    Server server;
    for (int filler : fillers) close(filler);
    server.WakeUp();
    EXPECT_TRUE(server.Wait(kForever));
}

TEST(Thread, StartsOnceAndOnlyWhenItCanBeWoken) {
    Thread thread;
    // The check of dynamic types reads memory through a pipe, and takes a failure to make one for a bad object.
    if (!__ubsan_handle_dynamic_type_cache_miss) {
        const DescriptorLimit none(0);
        EXPECT_FALSE(thread.Start());
    }
    EXPECT_TRUE(thread.SetPriority(PRIORITY_IDLE));
    EXPECT_TRUE(thread.Start());
    EXPECT_FALSE(thread.Start());
    EXPECT_FALSE(thread.SetPriority(PRIORITY_HIGH));
    EXPECT_THAT(thread.name(), testing::StartsWith("Thread 0x"));
}

TEST(Thread, OutlivesExceptionsAndHandlersThatDeleteThemselves) {
    EventCount freed, handled;
    Handler thrower([](Message*) { throw std::bad_alloc(); });
    Handler last([&](Message*) { handled.add(); });
    struct Suicide : MessageHandler {
        void OnMessage(Message*) override { delete this; }
    };
    auto* suicide = new Suicide;

    Thread thread;
    thread.Post(&thrower, 0, payload(freed));
    thread.Post(suicide);
    thread.Post(suicide);
    thread.Post(&last);
    thread.Quit();
    ASSERT_TRUE(thread.Start());
    thread.Join();
    EXPECT_EQ(handled.count(), 1);
    EXPECT_EQ(freed.count(), 1);

    struct Thrower : Runnable {
        void Run(Thread*) override { throw std::bad_alloc(); }
    } body;
    EXPECT_TRUE(thread.Start(&body));
    thread.Join();
}

TEST(Thread, JoinOfAWrappedThreadWaitsForItsLoop) {
    EventCount entered, joined;
    Thread* wrapped = nullptr;
    bool finished = false;
    Handler slow([&](Message*) {
        entered.add();
        while (!wrapped->IsQuitting()) std::this_thread::yield();
        finished = true;
    });
    std::thread host([&] {
        wrapped = ThreadManager::WrapCurrentThread();
        EXPECT_EQ(ThreadManager::WrapCurrentThread(), wrapped);
        EXPECT_FALSE(wrapped->Start());
        wrapped->Post(&slow);
        wrapped->Run();
        EXPECT_FALSE(wrapped->IsStarted());
        EXPECT_TRUE(joined.reaches());
    });
    ASSERT_TRUE(entered.reaches());
    const ThreadLink link(wrapped);
    wrapped->Stop();
    EXPECT_TRUE(finished);
    joined.add();
    host.join();
    EXPECT_FALSE(link.with([](Thread&) { return true; })) << "the wrapper ends with its thread";
}

TEST(Thread, SendWaitsForTheHandlerAlsoWhenThatSendsBack) {
    std::vector<uint32_t> order;
    Thread a, b;
    Handler handler([&](Message* message) {
        EXPECT_TRUE((message->id % 2 ? a : b).IsCurrent());
        if (message->id < 3) (message->id % 2 ? b : a).Send(&handler, message->id + 1);
        if (message->id == 3) a.Send(&handler, 5);
        order.push_back(message->id);
    });
    ASSERT_TRUE(a.Start() && b.Start());
    a.Send(&handler, 1);
    EXPECT_THAT(order, ElementsAre(5, 3, 2, 1));
    EXPECT_EQ(Thread::Current(), nullptr);
}

TEST(Thread, ClearingASendReleasesItsCallerWithoutTheCall) {
    Thread idle;
    Handler handler([](Message*) { ADD_FAILURE(); });
    std::thread caller([&] { idle.Send(&handler, 1); });
    for (MessageList removed; removed.empty();) idle.Clear(&handler, kAnyMessage, &removed);
    caller.join();
}

TEST(Thread, TheHolderOfTheDispatchLockMayStopIt) {
    EventCount freed;
    CriticalSection lock;
    Handler handler([](Message*) { ADD_FAILURE(); });
    const CritScope holding(lock);
    {
        Thread thread;
        thread.SetDispatchLock(&lock);
        ASSERT_TRUE(thread.Start());
        thread.Post(&handler, 0, payload(freed));
    }
    EXPECT_EQ(freed.count(), 1);
}

TEST(ThreadManager, StopsEveryThread) {
    TimerManager::getInstance()->stopTimerThread();
    Thread first, second;
    ASSERT_TRUE(first.Start() && second.Start());
    ThreadManager::StopAllThreads_();
    EXPECT_FALSE(first.IsStarted() || second.IsStarted());
}

TEST(DrawThread, TakesPostsOnlyWhileItRuns) {
    EventCount freed, handled;
    Handler handler([&](Message*) {
        EXPECT_TRUE(isOnDrawThread() && engineLock().CurrentThreadIsOwner());
        quitDrawThread();
        handled.add();
    });
    EXPECT_FALSE(postToDrawThread(&handler, 1, payload(freed)));
    const DrawLoop loop;
    EXPECT_FALSE(isOnDrawThread());
    EXPECT_TRUE(postToDrawThread(&handler, 1));
    ASSERT_TRUE(handled.reaches());
    EXPECT_FALSE(postToDrawThread(&handler, 1, payload(freed)));
    EXPECT_EQ(freed.count(), 2);
}

// The sanitizers are the judges here; the count shows that no data is lost or freed twice.
TEST(DrawThread, ManyThreadsPostClearCancelAndDestroyWhileItComesAndGoes) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 500;
    EventCount freed, done;
    int guardedByEngineLock = 0;
    const TCallBack tick([](void* count) { return ++*static_cast<int*>(count); }, &guardedByEngineLock);
    const auto churn = [&] {
        for (int round = 0; round < kRounds; ++round) {
            auto handler = std::make_unique<Handler>([&](Message*) { ++guardedByEngineLock; });
            std::unique_ptr<CPeriodic> timer;
            {
                const CritScope lock(engineLock());
                timer = std::make_unique<CPeriodic>(drawThread());
            }
            timer->Start(0, 1, tick);
            postToDrawThread(handler.get(), 1, payload(freed));
            postToDrawThread(handler.get(), 2, payload(freed));
            MessageQueue fresh;
            fresh.Post(handler.get(), 3, payload(freed));
            if (round % 2) MessageQueueManager::Clear(handler.get());
            if (round % 3) timer->Cancel();
            timer.reset();
            const CritScope lock(engineLock());
            handler.reset();
        }
        done.add();
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) threads.emplace_back(churn);
    while (done.count() < kThreads) DrawLoop().drain();
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(freed.count(), 3 * kThreads * kRounds);
}

}  // namespace
