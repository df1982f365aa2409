// A task whose work and end step are script functions. The work holds the engine lock while it runs, so it never races
// with the draw thread's scripts. A task whose player is gone is cancelled and calls nothing.
#pragma once

#include <vector>

#include "action/function.h"
#include "foundation/task.h"

struct _ddPlayer;

class AsTask final : public TaskBase {
public:
    struct Callee {
        Ref<_ddActionFunction> function;
        Ref<_ddActionObject> self;
    };

    /// For the current player.
    AsTask(CAsyTaskManager* manager, int id);

    /// For the script of a player that is not the current one.
    void SetPlayer(_ddPlayer* player);
    /// Without one the task does not start.
    void SetRunFun(Callee function, std::vector<_ddActionValue> arguments);
    /// It gets the run function's result.
    void SetOnFun(Callee function);

private:
    int StartInit() override;
    int Run(TaskValue* in, TaskValue* out) override;
    void EndTask(TaskValue* out) override;
    void ErrorEndTask(TaskValue* out) override;

    _ddActionValue call(const Callee& callee, std::span<const _ddActionValue> arguments);

    Weak<_ddPlayer> player_;
    Callee run_;
    Callee onEnd_;
    std::vector<_ddActionValue> arguments_;
    _ddActionValue result_;
};
