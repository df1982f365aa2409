/*
 * Runs one script function as the work of a task and hands its result to a second one. Run leaves
 * the result in result_, and EndTask takes it from there. Both go through call, which looks first
 * whether the player still exists.
 */
#include "action/as_task.h"

#include "foundation/draw_thread.h"
#include "player/player.h"

AsTask* CAsyTaskManager::CreateFlashTask() { return CreateTask<AsTask>(); }

AsTask::AsTask(CAsyTaskManager* manager, int id) : TaskBase(manager, id), player_(globalPlayer) {}

void AsTask::SetPlayer(_ddPlayer* player) { player_ = player; }

void AsTask::SetRunFun(Callee function, std::vector<_ddActionValue> arguments) {
    run_ = std::move(function);
    arguments_ = std::move(arguments);
}

void AsTask::SetOnFun(Callee function) { onEnd_ = std::move(function); }

int AsTask::StartInit() { return run_.function ? 0 : 1; }

int AsTask::Run(TaskValue*, TaskValue*) {
    const CritScope lock(engineLock(), cancelled());
    // The task can be cancelled while it waits for the lock, so this is asked again once the lock
    // is held.
    if (lock && !cancelled()) result_ = call(run_, arguments_);
    return 0;
}

void AsTask::EndTask(TaskValue*) {
    // Moved out first, so the task no longer holds the result while the script runs.
    const _ddActionValue result = std::move(result_);
    call(onEnd_, {&result, 1});
}

void AsTask::ErrorEndTask(TaskValue*) { result_ = ddNullValue; }

_ddActionValue AsTask::call(const Callee& callee, std::span<const _ddActionValue> arguments) {
    if (!player_) {
        Cancel();
        return ddNullValue;
    }
    const BusyScope busy(player_.get());
    return ddActionObject_callFunction2(player_.get(), callee.self.get(), callee.function.get(), arguments);
}
