#include "foundation/task.h"

#include <algorithm>

#include "foundation/draw_thread.h"
#include "foundation/guarded.h"
#include "foundation/limits.h"
#include "foundation/timer.h"

bool TaskBase::Start(TaskValue* in, bool autoRelease) {
    if (hasStarted() || manager_->Count() > limits::kLiveTasks) return false;
    cancelled_ = false;
    if (StartInit() != 0) return false;
    if (in) input_ << *in;
    autoRelease_ = autoRelease;
    if (worker_.Start(this)) return true;
    input_.Clear();
    return false;
}

void TaskBase::Release() { manager_->ReleaseTask(this); }

void TaskBase::Run(Thread* /*thread*/) {
    int result = 0;
    if (!runGuarded([&] { result = Run(&input_, &output_); })) Cancel();
    if (result != 0) return;
    if (!postToDrawThread(this, kFinished)) TimerManager::getInstance()->postToTimerThread(this, kFinished);
}

void TaskBase::OnMessage(Message* /*message*/) {
    // The end step runs scripts, which may release this task or end its manager.
    const Weak<TaskBase> alive(this);
    TaskValue results;
    results << output_;
    runGuarded([&] { cancelled_ ? ErrorEndTask(&results) : EndTask(&results); });
    results.Clear();
    if (alive && autoRelease_) Release();
}

bool Task::StartTask(RunFunction run, EndFunction end, TaskValue* in) {
    if (hasStarted()) return false;
    run_ = run;
    end_ = end;
    return Start(in, true);
}

int Task::Run(TaskValue* in, TaskValue* out) {
    if (!run_) return 1;
    run_(in, out);
    return 0;
}

void Task::finish(TaskValue* out, bool success) {
    if (end_) end_(out, success);
}

CAsyTaskManager::~CAsyTaskManager() {
    // All are told first, so that their workers wind down side by side.
    for (const auto& task : tasks_) task->Cancel();
    while (!tasks_.empty()) ReleaseTask(tasks_.back().get());
}

void CAsyTaskManager::AddTask(std::unique_ptr<TaskBase> task) { tasks_.push_back(std::move(task)); }

std::unique_ptr<TaskBase> CAsyTaskManager::RemoveTask(TaskBase* task) {
    const auto listed = std::ranges::find_if(tasks_, [task](const auto& each) { return each.get() == task; });
    if (listed == tasks_.end()) return nullptr;
    std::unique_ptr<TaskBase> removed = std::move(*listed);
    tasks_.erase(listed);
    task->Cancel();
    task->worker_.Join();
    task->clearWeakLinks();
    return removed;
}

bool CAsyTaskManager::ReleaseTask(TaskBase* task) { return RemoveTask(task) != nullptr; }

TaskBase* CAsyTaskManager::GetTaskById(int id) const {
    const auto task = std::ranges::find(tasks_, id, &TaskBase::Id);
    return task == tasks_.end() ? nullptr : task->get();
}
