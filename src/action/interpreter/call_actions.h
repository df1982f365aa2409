// The actions that define, call and leave functions, and those that make objects. Arguments lie on the stack with the
// first on top; their count is cut to what the stack holds. Calling what is no function drops them and gives null.
#pragma once

#include "action/context.h"

/// The record's constant. A definition has one function, which is made at the first call and takes the body over.
const _ddActionValue& ddAction_valueOf(_ddActionOpcode* record);
/// Both kinds of definition store it on the scope object, past the hooks of its class.
void ddAction_doDefineFunction2(_ddActionContext* context, _ddActionOpcode* record);

void ddAction_doCallFunction(_ddActionContext** current);
void ddAction_callFunctionPopCount(_ddActionContext** current, const ScriptText& name);
/// Calls the variable with the scope object as `this`, or for "super" the constructor of the superclass.
void ddAction_callFunctionNamed(_ddActionContext** current, const ScriptText& name, int argc);

void ddAction_doCallMethod(_ddActionContext** current);
/// Pops the object and the count.
void ddAction_callMethodNamed(_ddActionContext** current, const ScriptText& name);

void ddAction_doNewObject(_ddActionContext** current);
/// Pops the count.
void ddAction_newObjectNamed(_ddActionContext** current, const ScriptText& name);
void ddAction_doNewMethod(_ddActionContext** current);

void ddAction_doInitObject(_ddActionContext* context);
void ddAction_doInitArray(_ddActionContext* context);

/// Leaves the function, from inside any With blocks, and pushes its result for the caller. Without a caller the result
/// stays on the stack and the context is at its end.
void ddAction_doReturn(_ddActionContext** current);
