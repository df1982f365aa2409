// The script state that each player has of its own, and the global functions that belong to no class.
#pragma once

#include <cstdint>
#include <string_view>

#include "action/object.h"

struct _ddPlayer;

/// Gives a new player its start time, the global object, its Key and Mouse objects and its interval timers. The global
/// names "Key" and "Mouse" mean this player's from now on.
void dd_initActionEngine(_ddPlayer* player);
/// Takes the player's Key and Mouse off the global object and cancels its timers. Its tasks find it gone.
void dd_destroyActionEngine(_ddPlayer* player);

/// Receives the text of every Trace action.
using TraceFunction = void (*)(std::string_view text, void* userData);
void dd_setActionTraceFunction(_ddPlayer* player, TraceFunction callback, void* userData);

/// The next value of the process's lrand48 sequence: 0 to 2^31 - 1.
int32_t dd_random();
void dd_srandom(int32_t seed);

/// "parseInt", any count: decimal only, whatever radix is given.
_ddActionValue ddAction_parseInt(_ddActionObject* self, _ddActionContext* context, int argc);
/// "parseFloat", 1: movies rely on it truncating to an int.
_ddActionValue ddAction_parseFloat(_ddActionObject* self, _ddActionContext* context, int argc);
/// "asyTask", any count: asyTask(run, on, arguments...) calls run on a thread of its own, and then on with the result
/// on the draw thread. Answers the task's id, or null when nothing was started.
_ddActionValue ddAction_asyTask(_ddActionObject* self, _ddActionContext* context, int argc);

// "closeMovie", "pauseMovie", "resumeMovie" and "closeAllMovie", 1 each. They leave a request for the next tick.
_ddActionValue ddAction_quit(_ddActionObject* self, _ddActionContext* context, int argc);
_ddActionValue ddAction_pause(_ddActionObject* self, _ddActionContext* context, int argc);
_ddActionValue ddAction_resume(_ddActionObject* self, _ddActionContext* context, int argc);
_ddActionValue ddAction_closeAllMovie(_ddActionObject* self, _ddActionContext* context, int argc);
