// Timers in milliseconds. A timer belongs to the engine lock: its operations take it, and RunL is called under it. So
// a timer may be armed, cancelled and destroyed on any thread, also from inside its own RunL. A subclass whose objects
// are destroyed outside that lock calls Cancel first in its destructor. All this needs a target thread that has the
// engine lock as its dispatch lock, as the draw thread and "TimerThread" do; on any other, destroy a timer there.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/PetThread/thread.h"
#include "foundation/arrays.h"
#include "foundation/weak.h"

class CTimer;

/// Turns a delayed message into the call of a timer's RunL.
class TimerAdapter final : public MessageHandler {
public:
    static constexpr uint32_t kTimerDue = 1000;

    explicit TimerAdapter(CTimer& timer) noexcept : timer_(timer) {}

    void After(int ms, const ThreadLink& thread);
    void Cancel() noexcept;
    void OnMessage(Message* message) override;

private:
    CTimer& timer_;
    ThreadLink target_;
};

class CTimer : public WeakTarget {
public:
    virtual ~CTimer();

    /// Has RunL called once after `ms`: on `thread` when that exists and runs a message loop, else on "TimerThread".
    /// False, and nothing changes, when the timer is armed already.
    bool After(int ms, const ThreadLink& thread);
    void Cancel();
    /// Whether the timer is armed; not so inside its RunL.
    bool IsActive() const;

protected:
    CTimer() = default;

    /// Told when an armed or running timer is cancelled.
    virtual void DoCancel() = 0;
    virtual void RunL() = 0;

private:
    friend class TimerAdapter;
    enum class State { kArmed = 1, kIdle, kRunning };

    State state_ = State::kIdle;
    TimerAdapter adapter_{*this};
};

struct TCallBack {
    using Function = int (*)(void* userData);

    Function function = nullptr;
    void* userData = nullptr;

    TCallBack() = default;
    TCallBack(Function callee, void* argument) noexcept : function(callee), userData(argument) {}
};

/// Calls back again and again, each time an interval after the last call returned. Ticks are never made up.
class CPeriodic : public CTimer {
public:
    explicit CPeriodic(Thread* thread) noexcept : thread_(thread) {}
    ~CPeriodic() override;

    void Start(int delay, int interval, TCallBack callback);

protected:
    void DoCancel() override { stopped_ = true; }
    void RunL() override;

private:
    TCallBack callback_;
    int interval_ = 0;
    bool stopped_ = false;
    ThreadLink thread_;
};

/// Waits for one of the host's alarms.
class MAlarmReceiver {
public:
    virtual ~MAlarmReceiver() = default;
    virtual void TimerExpired(int status) = 0;
};

class TimerManager {
public:
    /// Never null, and never destroyed.
    static TimerManager* getInstance();

    /// "TimerThread", started on first need, with the engine lock as its dispatch lock. Null when it cannot be started.
    Thread* getTimerThread();
    /// Posts to "TimerThread", from any thread.
    bool postToTimerThread(MessageHandler* handler, uint32_t id);
    /// Ends "TimerThread" when the library is unloaded. Timers that wait on it never fire.
    void stopTimerThread();

    /// Registers `receiver` for the alarm `id` and answers 0; for an id that is registered already, its index.
    int AddTimer(int id, MAlarmReceiver* receiver);
    void RemoveTimer(int id);
    /// Removes the receiver of `id`, if there is one, and tells it.
    void NotifyTimer(int id);

private:
    struct Alarm {
        int id = 0;
        MAlarmReceiver* receiver = nullptr;
    };

    int indexOfAlarm(int id) const;

    CriticalSection threadCrit_;
    std::unique_ptr<Thread> timerThread_;

    CriticalSection alarmCrit_;
    RArray<Alarm> alarms_;
};
