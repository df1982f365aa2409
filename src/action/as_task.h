// A task whose work and end step are script functions. The work holds the engine lock while it runs, so it never races
// with the draw thread's scripts. A task whose player is gone is cancelled and calls nothing.
#pragma once

#include <vector>

#include "action/callback_function.h"
#include "foundation/task.h"

struct _ddPlayer;

class AsTask final : public TaskBase {
public:
    /// For the current player.
    AsTask(CAsyTaskManager* manager, int id);

    /// For the script of a player that is not the current one.
    void SetPlayer(_ddPlayer* player);
    /// Without one the task does not start.
    void SetRunFun(ddCallBackFunc function, std::vector<_ddActionValue> arguments);
    /// It gets the run function's result.
    void SetOnFun(ddCallBackFunc function);

private:
    int StartInit() override;
    int Run(TaskValue* in, TaskValue* out) override;
    void EndTask(TaskValue* out) override;
    void ErrorEndTask(TaskValue* out) override;

    _ddActionValue call(const ddCallBackFunc& callee, std::span<const _ddActionValue> arguments);

    Weak<_ddPlayer> player_;
    ddCallBackFunc run_;
    ddCallBackFunc onEnd_;
    std::vector<_ddActionValue> arguments_;
    _ddActionValue result_;
};
