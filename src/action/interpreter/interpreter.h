// Runs action blocks. The loop knows nothing of calls: a call pushes a context, a Return pops one, and the loop goes on
// with whichever is current. Only native code that calls back into a script nests one run inside another.
#pragma once

#include "action/action_block.h"
#include "action/value.h"

struct _ddActionContext;
struct _ddActionObject;
struct _ddPlayer;

/// Runs a chain of blocks now, in one context whose scope is `target`, and drops the results. The body of a function
/// runs as a handler: without arguments. Nothing happens without a block or a target; both are held meanwhile.
void ddAction_execute(_ddPlayer* player, ActionPtr block, _ddActionObject* target);

/// Steps the chain of contexts at `*current` until its outermost context ends or returns, and answers what is then on
/// top of the stack. A run that meets a ceiling, or whose movie is closed or replaced, answers null. In each case
/// `*current` is the outermost context again, and that stays with its creator.
///
/// At a breakpoint the answer is ddBreakpointValue and the chain stays as it is, for a later run to resume.
_ddActionValue ddActionContext_execute(_ddPlayer* player, _ddActionContext** current);

/// Executes one record; the pc has been moved past it already.
void dd_doBytecodeAction(_ddPlayer* player, _ddActionContext** current, _ddActionOpcode* record);

/// Binds a context that runs the body of a DefineFunction2 function and has no caller: every parameter is null, and
/// the registers are preloaded as for a call. It does nothing when the context's block is anything else.
void ddAction_preloadRegisters(_ddActionContext* context);
