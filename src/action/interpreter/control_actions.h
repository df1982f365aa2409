// Branches, With blocks, the actions that change the scope object, and the few that only look at values.
#pragma once

#include "action/interpreter/operands.h"

// Both answer how many records the pc is to move. The reader has seen to it that `offset` stays in the block.
inline int ddAction_doIf(_ddActionContext* context, int offset) { return popTruth(context) ? offset : 0; }
inline int ddAction_doIfNot(_ddActionContext* context, int offset) { return popTruth(context) ? 0 : offset; }

/// Pushes a context for the next `bodyLength` records. However it ends, the present one goes on after them.
void ddAction_doWith(_ddActionContext** current, int bodyLength);

/// A path that names no object leaves the context without a scope; an empty one restores the first.
void ddAction_doSetTarget(_ddActionContext* context, const ScriptText& path);
/// Pops the path, and changes nothing unless it names an object.
void ddAction_doSetTarget2(_ddActionContext* context);

// Both push null, and on it the names of an object's own properties.
void ddAction_doEnumerate(_ddActionContext* context);
void ddAction_doEnumerate2(_ddActionContext* context);

void ddAction_doStackSwap(_ddActionContext* context);
void ddAction_doTrace(_ddActionContext* context);
void ddAction_doGetTime(_ddActionContext* context);
void ddAction_doRandomNumber(_ddActionContext* context);
