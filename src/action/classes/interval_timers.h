// "setInterval" and "clearInterval". Each player has a table of timers, which fire on the draw thread under the engine
// lock and end with the player. A timer's function may clear any timer, its own included.
#pragma once

#include "action/object.h"
#include "foundation/holders.h"

struct ddActionTimerArray;

/// Cancels every timer of the table.
void dd_DestroyActionTimerArray(ddActionTimerArray* table);
using TimerArrayPtr = Owned<ddActionTimerArray, dd_DestroyActionTimerArray>;

TimerArrayPtr dd_initTimerArray();

/// Any count: (function, milliseconds, arguments...) or (object, method name, milliseconds, arguments...). Answers the
/// timer's id; null when the call is refused, undefined for fewer than two arguments.
_ddActionValue ddAction_setInterval(_ddActionObject* self, _ddActionContext* context, int argc);
/// Declared with 1.
_ddActionValue ddAction_clearInterval(_ddActionObject* self, _ddActionContext* context, int argc);
