// A task does one piece of work on a thread of its own, then its end step on the draw thread (on "TimerThread" while
// there is none). Everything but the work itself happens under the engine lock.
#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/PetThread/thread.h"
#include "foundation/weak.h"

class AsTask;
class CAsyTaskManager;

/// A stack of parameters of any movable types. Each is released the way its type says: the list owns what a holder
/// holds, and does not own what a plain pointer points at.
class TaskValue {
public:
    template <class T>
    void PushParam(T value) {
        params_.push_back(std::make_unique<TypedParam<T>>(std::move(value)));
    }

    /// Takes the last parameter out. When there is none, or it is no T, answers an empty T and changes nothing.
    template <class T>
    T PopParam() {
        auto* last = params_.empty() ? nullptr : dynamic_cast<TypedParam<T>*>(params_.back().get());
        if (!last) return T();
        T value = std::move(last->value);
        params_.pop_back();
        return value;
    }

    /// Moves all parameters of `other` to the end of this list.
    TaskValue& operator<<(TaskValue& other) noexcept {
        if (&other != this) params_.splice(params_.end(), other.params_);
        return *this;
    }

    int Count() const noexcept { return static_cast<int>(params_.size()); }
    void Clear() noexcept { params_.clear(); }

private:
    struct Param {
        virtual ~Param() = default;
    };
    template <class T>
    struct TypedParam final : Param {
        explicit TypedParam(T initial) : value(std::move(initial)) {}
        T value;
    };

    std::list<std::unique_ptr<Param>> params_;
};

/// Owned by its manager, which joins the worker before any destructor runs. Others point at a task with a Weak.
class TaskBase : public Runnable, public MessageHandler, public WeakTarget {
public:
    TaskBase(CAsyTaskManager* manager, int id) : manager_(manager), id_(id) {}

    int Id() const noexcept { return id_; }
    bool hasStarted() const noexcept { return worker_.IsStarted(); }

    /// Takes the parameters of `in`, which may be null, and starts the worker. With `autoRelease` the task deletes
    /// itself after its end step. A task runs at most once; one that does not start stays until it is released.
    bool Start(TaskValue* in, bool autoRelease);
    /// Turns the end step into ErrorEndTask. The work is not interrupted.
    void Cancel() noexcept { cancelled_ = true; }
    /// Deletes the task, without an end step if that has not come yet.
    void Release();

protected:
    /// Anything but 0 refuses the start.
    virtual int StartInit() { return 0; }
    /// The work, on the worker. 0 asks for the end step; after anything else there is none. The lists are emptied
    /// under the engine lock.
    virtual int Run(TaskValue* /*in*/, TaskValue* /*out*/) { return 0; }
    virtual void EndTask(TaskValue* /*out*/) {}
    /// The end step of a task that was cancelled, or whose work threw.
    virtual void ErrorEndTask(TaskValue* /*out*/) {}

    /// The holder of the engine lock may cancel and join the worker, so work that needs that lock takes it with
    /// `const CritScope lock(engineLock(), cancelled());`
    const std::atomic<bool>& cancelled() const noexcept { return cancelled_; }

private:
    friend class CAsyTaskManager;
    static constexpr uint32_t kFinished = 1;

    void Run(Thread* thread) final;
    void OnMessage(Message* message) final;

    CAsyTaskManager* manager_;
    int id_;
    bool autoRelease_ = false;
    std::atomic<bool> cancelled_ = false;
    TaskValue input_;
    TaskValue output_;
    Thread worker_;
};

/// A task whose work and end step are plain functions.
class Task final : public TaskBase {
public:
    using RunFunction = void (*)(TaskValue* in, TaskValue* out);
    using EndFunction = void (*)(TaskValue* out, bool success);

    using TaskBase::TaskBase;

    /// Starts the task, which deletes itself after `end`.
    bool StartTask(RunFunction run, EndFunction end, TaskValue* in);

private:
    int Run(TaskValue* in, TaskValue* out) override;
    void EndTask(TaskValue* out) override { finish(out, true); }
    void ErrorEndTask(TaskValue* out) override { finish(out, false); }
    void finish(TaskValue* out, bool success);

    RunFunction run_ = nullptr;
    EndFunction end_ = nullptr;
};

class CAsyTaskManager {
public:
    CAsyTaskManager() = default;
    /// Cancels every task, waits for the workers and deletes the tasks. No end step runs.
    virtual ~CAsyTaskManager();

    /// A new task of a class that is constructed from (manager, id, arguments...).
    template <class T = Task, class... Arguments>
    T* CreateTask(Arguments&&... arguments) {
        auto task = std::make_unique<T>(this, nextId(), std::forward<Arguments>(arguments)...);
        T* created = task.get();
        AddTask(std::move(task));
        return created;
    }
    /// Defined beside AsTask.
    AsTask* CreateFlashTask();

    void AddTask(std::unique_ptr<TaskBase> task);
    /// Takes a task off the list, cancelled and with its worker joined. Null when it is not listed.
    std::unique_ptr<TaskBase> RemoveTask(TaskBase* task);
    bool ReleaseTask(TaskBase* task);

    TaskBase* GetTaskById(int id) const;
    int Count() const noexcept { return static_cast<int>(tasks_.size()); }

private:
    static constexpr int kIdCount = 50000;

    int nextId() noexcept { return std::exchange(nextId_, (nextId_ + 1) % kIdCount); }

    int nextId_ = 0;
    std::vector<std::unique_ptr<TaskBase>> tasks_;
};
