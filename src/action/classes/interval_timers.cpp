#include "action/classes/interval_timers.h"

#include <map>

#include "action/context.h"
#include "action/function.h"
#include "action/native_args.h"
#include "foundation/draw_thread.h"
#include "foundation/timer.h"
#include "player/player.h"

namespace {

constexpr int32_t kNoTimer = -1;

/// The draw thread, also when the script runs on a task's thread.
Thread* firingThread() {
    Thread* thread = drawThread();
    return thread ? thread : ThreadManager::CurrentThread();
}

struct ddActionTimer {
    int32_t id = 0;
    /// It owns the table that owns the timer.
    _ddPlayer* player = nullptr;
    Ref<_ddActionFunction> function;
    Ref<_ddActionObject> self;
    std::vector<_ddActionValue> arguments;
    CPeriodic periodic{firingThread()};
};

void dd_DestroyActionTimer(ddActionTimer* timer) { delete timer; }
using TimerPtr = Owned<ddActionTimer, dd_DestroyActionTimer>;
TimerPtr dd_newActionTimer() { return TimerPtr(new ddActionTimer); }

}  // namespace

struct ddActionTimerArray {
    std::map<int32_t, TimerPtr> timers;
    /// Ids are never used twice.
    int32_t nextId = 1;
    int32_t firingId = kNoTimer;
    /// Timers that cleared themselves. They are cancelled, and hold the function and arguments of the call in which
    /// they did so until the cleanup tick.
    std::vector<TimerPtr> deferred;
    std::unique_ptr<CPeriodic> cleanup;
};

namespace {

void ddActionTimerArray_destroyPending(ddActionTimerArray* table) { table->deferred.clear(); }

int ddActionTimerArray_cleanupTick(void* data) {
    auto* table = static_cast<ddActionTimerArray*>(data);
    ddActionTimerArray_destroyPending(table);
    table->cleanup->Cancel();
    return 0;
}

int ddActionTimer_fire(void* data) {
    const auto* timer = static_cast<const ddActionTimer*>(data);
    ddActionTimerArray* table = timer->player->timers.get();
    const BusyScope busy(timer->player);
    table->firingId = timer->id;
    ddActionObject_callFunction2(timer->player, timer->self.get(), timer->function.get(), timer->arguments);
    table->firingId = kNoTimer;

    if (!table->deferred.empty()) {
        if (!table->cleanup) table->cleanup = std::make_unique<CPeriodic>(firingThread());
        if (!table->cleanup->IsActive()) table->cleanup->Start(0, 0, TCallBack(ddActionTimerArray_cleanupTick, table));
    }
    return 1;
}

}  // namespace

TimerArrayPtr dd_initTimerArray() { return TimerArrayPtr(new ddActionTimerArray); }
void dd_DestroyActionTimerArray(ddActionTimerArray* table) { delete table; }

_ddActionValue ddAction_setInterval(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    if (args.count() < 2) return ddUndefValue;

    const bool callsMethod = args[0].isObject();
    if (callsMethod) self = heldObject(args[0]);
    Ref<_ddActionFunction> function =
        callsMethod ? ddActionObject_getFunctionNamed(self, args.textAt(1)) : ddActionValue_getFunctionValue(args[0]);
    const int intervalIndex = callsMethod ? 2 : 1;
    // Movies rely on an interval that is a double being refused.
    const int32_t interval = args[intervalIndex].isInt() ? args[intervalIndex].asInt() : 0;
    if (!function || interval <= 0) return ddNullValue;

    ddActionTimerArray* table = context->player->timers.get();
    if (!table || table->timers.size() >= limits::kIntervalTimers || table->nextId == INT32_MAX) return ddNullValue;
    if (!ScriptTurn::charge(ScriptTurn::kStepsPerObject)) return ddNullValue;

    TimerPtr timer = dd_newActionTimer();
    const int32_t id = timer->id = table->nextId++;
    timer->player = context->player;
    timer->function = std::move(function);
    timer->self = self;
    timer->arguments.assign(args.all().begin() + intervalIndex + 1, args.all().end());
    timer->periodic.Start(interval, interval, TCallBack(ddActionTimer_fire, timer.get()));
    table->timers.emplace(id, std::move(timer));
    return dd_newActionValue_int(id);
}

_ddActionValue ddAction_clearInterval(_ddActionObject*, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 1);
    ddActionTimerArray* table = context->player->timers.get();
    if (args.count() != 1 || !table) return ddNullValue;
    const auto entry = table->timers.find(args.intAt(0));
    if (entry == table->timers.end()) return ddNullValue;

    // Cancelling searches the thread's queue, in which every timer has a message.
    ScriptTurn::charge(table->timers.size());
    entry->second->periodic.Cancel();
    if (entry->first == table->firingId) table->deferred.push_back(std::move(entry->second));
    table->timers.erase(entry);
    return ddNullValue;
}
