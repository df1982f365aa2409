/*
 * Checks timers, periodic callbacks, alarms and background tasks against real threads and the
 * engine lock. Work signals an EventCount from another thread and the test body waits on it, so
 * plain variables written before `add` can be read afterwards. Several tests hold the engine lock
 * while arming, starting or cancelling; runs and end steps need that lock, so they can't slip in
 * between. Job travels through a task's parameters to record how the task ended.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "foundation/draw_thread.h"
#include "foundation/limits.h"
#include "foundation/task.h"
#include "foundation/timer.h"
#include "support/draw_loop.h"
#include "support/fake_host.h"
#include "support/fresh_process.h"

namespace {

using testing::ElementsAre;

struct Timer : CTimer {
    explicit Timer(std::function<void()> work) : work(std::move(work)) {}
    ~Timer() override { Cancel(); }
    void DoCancel() override {}
    void RunL() override {
        // The work may destroy this timer.
        const std::function<void()> copy = work;
        // The copy keeps the captures alive too, so work that resets its own timer can still touch
        // them afterwards, as the one that calls `timer.reset()` and then `fired.add()` does.
        copy();
    }
    std::function<void()> work;
};

TCallBack callBack(std::function<void()>& work) {
    return {[](void* function) { return (*static_cast<std::function<void()>*>(function))(), 0; }, &work};
}

TEST(Timer, FiresUnderTheEngineLockOnItsThreadOrElseOnTheTimerThread) {
    EventCount fired;
    std::string firedOn;
    Timer timer([&] {
        EXPECT_TRUE(engineLock().CurrentThreadIsOwner());
        firedOn = Thread::Current()->name();
        fired.add();
    });
    Thread looping, withoutLoop;
    looping.SetName("looping");
    looping.SetDispatchLock(&engineLock());
    ASSERT_TRUE(looping.Start());
    // The temporary thread dies at the end of this statement, so the link was made from a live
    // thread and outlasts it.
    const ThreadLink gone(std::make_unique<Thread>().get());

    const std::pair<ThreadLink, const char*> cases[] = {
        {&looping, "looping"}, {nullptr, "TimerThread"}, {&withoutLoop, "TimerThread"}, {gone, "TimerThread"}};
    for (const auto& [thread, expected] : cases) {
        const int before = fired.count();
        ASSERT_TRUE(timer.After(-5, thread));
        ASSERT_TRUE(fired.reaches(before + 1));
        EXPECT_EQ(firedOn, expected);
        // This may run while RunL is still returning, so a timer has to become inactive before its
        // work is called, not after.
        EXPECT_FALSE(timer.IsActive());
    }
}

TEST(Timer, KeepsItsDeadlineAndNeverFiresOnceCancelledOrDestroyed) {
    const DrawLoop loop;
    const auto never = [] { ADD_FAILURE(); };
    Timer distant(never), cancelled(never);
    {
        const CritScope lock(engineLock());
        EXPECT_TRUE(distant.After(1000000, drawThread()));
        // Refused because the timer is already armed; had it replaced the deadline with 0, `never`
        // would run during the drain.
        EXPECT_FALSE(distant.After(0, drawThread()));
        cancelled.After(0, drawThread());
        cancelled.Cancel();
        // Armed again at once, so a run left over from the cancelled 0 delay must not be taken for
        // the new, distant one.
        cancelled.After(1000000, drawThread());
        Timer(never).After(0, drawThread());
    }
    loop.drain();
    EXPECT_TRUE(distant.IsActive());
}

TEST(Timer, MayBeCancelledAfterItsThreadIsGoneAndDestroyedFromItsOwnRun) {
    EventCount fired;
    std::unique_ptr<Timer> timer = std::make_unique<Timer>([&] {
        timer.reset();
        fired.add();
    });
    {
        const DrawLoop loop;
        timer->After(1000000, drawThread());
    }
    timer->Cancel();
    timer->After(0, nullptr);
    EXPECT_TRUE(fired.reaches());
}

TEST(Periodic, TicksThroughExceptionsUntilItsCallbackCancelsOrDestroysIt) {
    const DrawLoop loop;
    for (const bool destroy : {false, true}) {
        EventCount ticks;
        auto periodic = std::make_unique<CPeriodic>(drawThread());
        // Ticks 1 and 2 throw, and tick 3 stops the periodic. `work` is destroyed before
        // `periodic` at the end of a pass, so the periodic must have stopped calling it by then.
        std::function<void()> work = [&] {
            ticks.add();
            if (ticks.count() < 3) throw std::bad_alloc();
            destroy ? periodic.reset() : periodic->Cancel();
        };
        periodic->Start(0, 0, callBack(work));
        ASSERT_TRUE(ticks.reaches(3));
        loop.drain();
        EXPECT_EQ(ticks.count(), 3);
    }
}

TEST(Periodic, TheProcessMayExitWhileItTicks) {
    exitTestsRunAfresh();
    const auto exitWhileTicking = [] {
        // Never deleted, so the timer thread can go on ticking while `std::exit` runs the static
        // destructors.
        static auto* ticks = new EventCount;
        static auto* periodic = new CPeriodic(nullptr);
        periodic->Start(0, 0, {[](void*) { return ticks->add(), 0; }, nullptr});
        std::exit(ticks->reaches(10) ? 0 : 1);
    };
    EXPECT_EXIT(exitWhileTicking(), testing::ExitedWithCode(0), "");
}

TEST(TimerManager, TellsTheReceiverOfAnAlarmOnce) {
    struct Receiver : MAlarmReceiver {
        void TimerExpired(int) override { ++told; }
        int told = 0;
    } first, second;
    TimerManager& manager = *TimerManager::getInstance();
    manager.AddTimer(7, &first);
    manager.AddTimer(8, &second);
    EXPECT_EQ(manager.AddTimer(8, &first), 1);
    manager.RemoveTimer(7);
    // 7 was removed, the first 8 reaches `second` and uses the alarm up, the next 8 finds nothing,
    // and 9 was never added.
    for (int id : {7, 8, 8, 9}) manager.NotifyTimer(id);
    EXPECT_EQ(first.told, 0);
    EXPECT_EQ(second.told, 1);
}

TEST(TaskValue, IsAStackThatOwnsWhatHoldersHold) {
    auto shared = std::make_shared<int>(1);
    int borrowed = 2;
    TaskValue from, to;
    to.PushParam(shared);
    from.PushParam(&borrowed);
    from.PushParam(std::make_unique<int>(3));
    to << from;
    EXPECT_EQ(from.Count(), 0);
    // `to` now holds shared, &borrowed and the unique_ptr, top last. Asking for the wrong type
    // gives null and leaves the top in place, so the next pop still finds the 3.
    EXPECT_EQ(to.PopParam<int*>(), nullptr);
    EXPECT_EQ(*to.PopParam<std::unique_ptr<int>>(), 3);
    EXPECT_EQ(to.PopParam<int*>(), &borrowed);
    to.Clear();
    EXPECT_EQ(shared.use_count(), 1);
}

/// Goes through a Task as its last parameter, and notes what becomes of it.
struct Job {
    std::function<void()> work = [] {};
    std::function<void()> atEnd = [] {};
    std::vector<std::string> ends;
    EventCount ended;

    bool start(Task* task, TaskValue in = {}) {
        in.PushParam(this);
        return task->StartTask(run, end, &in);
    }
    static void run(TaskValue* in, TaskValue* out) {
        Job* job = in->PopParam<Job*>();
        // Handed on before the work, which may throw: `end` needs the job in `out` on failure too.
        out->PushParam(job);
        job->work();
    }
    static void end(TaskValue* out, bool success) {
        Job* job = out->PopParam<Job*>();
        job->ends.push_back(std::string(success ? "done" : "failed") + (isOnDrawThread() ? "" : " elsewhere"));
        job->atEnd();
        job->ended.add();
    }
};

class Tasks : public testing::Test {
protected:
    ~Tasks() override {
        const CritScope lock(engineLock());
        manager.reset();
    }

    void runToItsEnd(Job& job) {
        {
            const CritScope lock(engineLock());
            ASSERT_TRUE(job.start(manager->CreateTask()));
        }
        ASSERT_TRUE(job.ended.reaches());
        // `ended` is signalled from inside the end step, which holds this lock; getting it means
        // that the step has returned.
        const CritScope untilTheEndStepIsOver(engineLock());
    }

    std::unique_ptr<CAsyTaskManager> manager = std::make_unique<CAsyTaskManager>();
};

TEST_F(Tasks, WorkOnAnAttachedThreadThenEndOnTheDrawThreadAndGo) {
    const FakeHost host;
    const DrawLoop loop;
    Job job, thrower;
    job.work = [&] { EXPECT_TRUE(host.env() && !isOnDrawThread()); };
    // As work it finds `ends` empty and just throws. As end step it finds "failed" there, and
    // signals `ended` itself because its throw skips the signal in `Job::end`.
    thrower.work = thrower.atEnd = [&] {
        if (!thrower.ends.empty()) thrower.ended.add();
        throw std::bad_alloc();
    };
    runToItsEnd(job);
    runToItsEnd(thrower);
    EXPECT_THAT(job.ends, ElementsAre("done"));
    EXPECT_THAT(thrower.ends, ElementsAre("failed"));
    EXPECT_EQ(manager->Count(), 0);
    EXPECT_EQ(host.attachedThreads(), 2);
}

TEST_F(Tasks, EndWithoutADrawThreadAndMayEndTheirManager) {
    Job job;
    job.atEnd = [&] { manager.reset(); };
    runToItsEnd(job);
    EXPECT_THAT(job.ends, ElementsAre("done elsewhere"));
}

TEST_F(Tasks, ACancelledOneFailsAndARunningOneRefusesToStart) {
    const DrawLoop loop;
    Job job;
    const auto unused = std::make_shared<int>();
    Weak<Task> task;
    {
        const CritScope lock(engineLock());
        TaskValue in, again;
        in.PushParam(unused);
        again.PushParam(1);
        task = manager->CreateTask();
        ASSERT_TRUE(job.start(task.get(), std::move(in)));
        EXPECT_FALSE(task->StartTask(nullptr, nullptr, &again));
        EXPECT_EQ(again.Count(), 1);
        // The work may already be done, but the end step waits for this lock, so the cancel still
        // turns the outcome into a failure.
        task->Cancel();
    }
    ASSERT_TRUE(job.ended.reaches());
    const CritScope lock(engineLock());
    EXPECT_THAT(job.ends, ElementsAre("failed"));
    EXPECT_FALSE(task);
    EXPECT_EQ(unused.use_count(), 1);
}

TEST_F(Tasks, TheManagerEndsUnderTheEngineLockThatAWorkerWaitsFor) {
    struct NeedsTheLock : TaskBase {
        NeedsTheLock(CAsyTaskManager* manager, int id, EventCount& waiting) : TaskBase(manager, id), waiting(waiting) {}
        int Run(TaskValue*, TaskValue* out) override {
            out->PushParam(std::make_unique<int>());
            waiting.add();
            // A scope given `cancelled()` stops waiting once the task is cancelled, and then tests
            // false. The test thread holds the lock throughout the reset, so a plain wait could
            // not end before the reset does.
            EXPECT_FALSE(CritScope(engineLock(), cancelled()));
            return 0;
        }
        void EndTask(TaskValue*) override { ADD_FAILURE(); }
        void ErrorEndTask(TaskValue*) override { ADD_FAILURE(); }
        EventCount& waiting;
    };
    const DrawLoop loop;
    EventCount waiting;
    {
        const CritScope lock(engineLock());
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(manager->CreateTask<NeedsTheLock>(waiting)->Start(nullptr, true));
        ASSERT_TRUE(waiting.reaches(3));
        manager.reset();
    }
    loop.drain();
}

TEST_F(Tasks, IdsWrapAndNoneStartsBeyondTheCeiling) {
    const CritScope lock(engineLock());
    // Uses ids 0 to 49998, each freed by Release, so that the next is 49999 and the one after it
    // wraps to 0.
    for (int i = 0; i < 49999; ++i) manager->CreateTask()->Release();
    EXPECT_EQ(manager->CreateTask()->Id(), 49999);
    Task* wrapped = manager->CreateTask();
    EXPECT_EQ(manager->GetTaskById(0), wrapped);

    while (manager->Count() <= limits::kLiveTasks) manager->CreateTask();
    // The loop stops at one task more than the limit; creating is still allowed there, starting is
    // not.
    EXPECT_FALSE(wrapped->Start(nullptr, true));
}

}  // namespace
