#include "foundation/timer.h"

#include <algorithm>
#include <utility>

#include "foundation/draw_thread.h"
#include "foundation/guarded.h"
#include "foundation/immortal.h"

void TimerAdapter::After(int ms, const ThreadLink& thread) {
    const auto postTo = [&](Thread& target) {
        if (!target.IsHaveLooper()) return false;
        target.PostDelayed(std::max(ms, 0), this, kTimerDue);
        target_ = &target;
        return true;
    };
    if (!thread.with(postTo)) ThreadLink(TimerManager::getInstance()->getTimerThread()).with(postTo);
}

void TimerAdapter::Cancel() noexcept {
    target_.with([this](Thread& target) {
        target.Clear(this, kTimerDue);
        return true;
    });
}

void TimerAdapter::OnMessage(Message* /*message*/) {
    const CritScope lock(engineLock());
    if (timer_.state_ != CTimer::State::kArmed) return;
    timer_.state_ = CTimer::State::kRunning;
    // RunL may destroy the timer, and this adapter with it.
    const Weak<CTimer> timer(&timer_);
    runGuarded([&] { timer->RunL(); });
    if (timer && timer->state_ == CTimer::State::kRunning) timer->state_ = CTimer::State::kIdle;
}

// The subclass is gone by now, so there is no DoCancel to call.
CTimer::~CTimer() {
    const CritScope lock(engineLock());
    clearWeakLinks();
    if (state_ == State::kArmed) adapter_.Cancel();
}

bool CTimer::After(int ms, const ThreadLink& thread) {
    const CritScope lock(engineLock());
    if (state_ == State::kArmed) return false;
    adapter_.After(ms, thread);
    state_ = State::kArmed;
    return true;
}

void CTimer::Cancel() {
    const CritScope lock(engineLock());
    if (state_ == State::kIdle) return;
    DoCancel();
    if (std::exchange(state_, State::kIdle) == State::kArmed) adapter_.Cancel();
}

bool CTimer::IsActive() const {
    const CritScope lock(engineLock());
    return state_ == State::kArmed;
}

CPeriodic::~CPeriodic() { Cancel(); }

void CPeriodic::Start(int delay, int interval, TCallBack callback) {
    const CritScope lock(engineLock());
    stopped_ = false;
    callback_ = callback;
    interval_ = interval;
    After(delay, thread_);
}

void CPeriodic::RunL() {
    const Weak<CTimer> alive(this);
    if (callback_.function) runGuarded([this] { callback_.function(callback_.userData); });
    if (alive && !stopped_) After(interval_, thread_);
}

TimerManager* TimerManager::getInstance() {
    static Immortal<TimerManager> instance;
    return &*instance;
}

Thread* TimerManager::getTimerThread() {
    const CritScope lock(threadCrit_);
    if (!timerThread_) {
        auto thread = std::make_unique<Thread>();
        thread->SetName("TimerThread");
        thread->SetDispatchLock(&engineLock());
        if (thread->Start()) timerThread_ = std::move(thread);
    }
    return timerThread_.get();
}

bool TimerManager::postToTimerThread(MessageHandler* handler, uint32_t id) {
    const CritScope lock(threadCrit_);
    Thread* thread = getTimerThread();
    return thread && thread->Post(handler, id);
}

// Under the engine lock no timer is being armed or fired, and the loop does not wait for that lock when it is joined.
void TimerManager::stopTimerThread() {
    const CritScope engine(engineLock());
    const CritScope lock(threadCrit_);
    timerThread_.reset();
}

int TimerManager::AddTimer(int id, MAlarmReceiver* receiver) {
    const CritScope lock(alarmCrit_);
    if (const int index = indexOfAlarm(id); index >= 0) return index;
    return alarms_.Append({id, receiver});
}

void TimerManager::RemoveTimer(int id) {
    const CritScope lock(alarmCrit_);
    alarms_.Remove(indexOfAlarm(id));
}

// The receiver is told under the lock, so it cannot be removed and destroyed meanwhile.
void TimerManager::NotifyTimer(int id) {
    const CritScope lock(alarmCrit_);
    const int index = indexOfAlarm(id);
    if (index < 0) return;
    MAlarmReceiver* receiver = alarms_[index].receiver;
    alarms_.Remove(index);
    receiver->TimerExpired(0);
}

int TimerManager::indexOfAlarm(int id) const {
    const auto alarm = std::ranges::find(alarms_, id, &Alarm::id);
    return alarm == alarms_.end() ? -1 : static_cast<int>(alarm - alarms_.begin());
}
