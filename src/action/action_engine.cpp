/*
 * Sets up and takes down a player's script state, and implements global functions for parsing,
 * tasks and control of the player. Players share the table of globals, so dd_initActionEngine adds
 * this player's Key and Mouse to it and dd_destroyActionEngine takes those same two out again. The
 * control functions only leave a flag on the player through request, and asyTask hands two script
 * functions to an AsTask.
 */
#include "action/action_engine.h"

#include <cstdlib>
#include <ctime>

#include "action/as_task.h"
#include "action/classes/builtins.h"
#include "action/classes/key_class.h"
#include "action/classes/mouse_class.h"
#include "action/context.h"
#include "action/native_args.h"
#include "action/number_text.h"
#include "action/task_manager.h"
#include "foundation/numeric.h"
#include "graphics/clock.h"
#include "player/player.h"

namespace {

constexpr const char* kKeyName = "Key";
constexpr const char* kMouseName = "Mouse";

/// About what starting a thread costs, in steps of a script.
constexpr size_t kStepsPerTask = 2000;

/// Players end in any order, so each takes out its own entry and not just the newest of the name.
void withdraw(_ddActionHash* globals, const ScriptText& name, const _ddActionObject* object) {
    // A drop in the count shows that the player's own entry was found and removed, and then
    // nothing else may be touched.
    const int entriesBefore = globals->entryCount;
    ddActionHash_removeChild(globals, name, object);
    if (globals->entryCount < entriesBefore) return;
    // A script has stored something else in the entry. That must not hide another player's object for ever.
    const _ddActionObject* newest = heldObject(ddActionHash_findValue(globals, name));
    // An object of the same kind is taken for another player's Key or Mouse and stays.
    if (!newest || newest->kind != object->kind) ddActionHash_removeValue(globals, name);
}

_ddActionValue request(_ddActionContext* context, int argc, PlayerRequest what) {
    const NativeArgs args(context, argc, 1);
    // Without a player the request is dropped, and the script gets null all the same.
    if (context->player) context->player->requests.set(what);
    return ddNullValue;
}

}  // namespace

void dd_initActionEngine(_ddPlayer* player) {
    player->startTicks = dd_getTicks();
    // lrand48 has one state for the process, so this also restarts the sequence that other players
    // draw from.
    dd_srandom(static_cast<int32_t>(std::time(nullptr)));
    player->globalObject = scriptGlobalObject();
    player->keyObject = dd_initKeyObject();
    player->mouseObject = dd_initMouseObject();
    player->timers = dd_initTimerArray();
    // Without a global object the player still has its keys, mouse and timers, but no script can
    // reach them by these names.
    if (!player->globalObject) return;
    _ddActionHash* globals = &player->globalObject->properties;
    ddActionHash_addValue(globals, kKeyName, dd_newActionValue_object(player->keyObject));
    ddActionHash_addValue(globals, kMouseName, dd_newActionValue_object(player->mouseObject));
}

void dd_destroyActionEngine(_ddPlayer* player) {
    player->timers = nullptr;
    // The locals keep both objects alive while withdraw compares pointers and reads the kind,
    // although the player has already let go of them.
    const auto key = std::move(player->keyObject);
    const auto mouse = std::move(player->mouseObject);
    if (!player->globalObject) return;
    if (key) withdraw(&player->globalObject->properties, kKeyName, key.get());
    if (mouse) withdraw(&player->globalObject->properties, kMouseName, mouse.get());
}

void dd_setActionTraceFunction(_ddPlayer* player, TraceFunction callback, void* userData) {
    player->traceFunction = callback;
    player->traceData = userData;
}

int32_t dd_random() { return static_cast<int32_t>(lrand48()); }
void dd_srandom(int32_t seed) { srand48(seed); }

_ddActionValue ddAction_parseInt(_ddActionObject*, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    return dd_newActionValue_int(clampToInt32(parseInteger(args.textAt(0))));
}

_ddActionValue ddAction_parseFloat(_ddActionObject*, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 1);
    // Text that holds no number counts as 0, and "3.9" answers 3.
    return dd_newActionValue_int(saturate<int32_t>(parseDouble(args.textAt(0)).value_or(0)));
}

_ddActionValue ddAction_asyTask(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    CAsyTaskManager* manager = scriptTaskManager();
    if (!manager || !args[0].isFunction() || !args[1].isFunction()) return ddNullValue;
    // Charged before the task is made, so a turn that cannot pay creates nothing. A call without
    // two functions has already left, free of charge.
    if (!ScriptTurn::charge(kStepsPerTask)) return ddNullValue;

    AsTask* task = manager->CreateFlashTask();
    task->SetPlayer(context->player);
    // The first two arguments are the functions, so asyTask(f, g, 5, 6) calls f(5, 6). Both
    // functions run with the caller's `self`.
    task->SetRunFun({ddActionValue_getFunctionValue(args[0]), self}, {args.all().begin() + 2, args.all().end()});
    task->SetOnFun({ddActionValue_getFunctionValue(args[1]), self});
    if (task->Start(nullptr, true)) return dd_newActionValue_int(task->Id());
    // A task that did not start is released here, as its id is never handed out.
    task->Release();
    return ddNullValue;
}

_ddActionValue ddAction_quit(_ddActionObject*, _ddActionContext* context, int argc) {
    return request(context, argc, PlayerRequest::Close);
}

_ddActionValue ddAction_pause(_ddActionObject*, _ddActionContext* context, int argc) {
    return request(context, argc, PlayerRequest::Pause);
}

_ddActionValue ddAction_resume(_ddActionObject*, _ddActionContext* context, int argc) {
    return request(context, argc, PlayerRequest::Resume);
}

_ddActionValue ddAction_closeAllMovie(_ddActionObject*, _ddActionContext* context, int argc) {
    return request(context, argc, PlayerRequest::CloseAll);
}
