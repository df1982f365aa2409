// The actions that read, write, define and delete variables, members and registers.
#pragma once

#include "action/classes/movie_clip_members.h"
#include "action/interpreter/operands.h"
#include "action/interpreter/variables.h"

/// Plain objects and clips answer a plain name from their own table before all else, so most reads need no call of
/// their hooks. Null proves nothing.
inline const _ddActionValue* peekProperty(const _ddActionObject* object, const ScriptText& name) {
    const GetPropertyHook hook = object ? object->getPropertyHook : nullptr;
    if (hook != ddActionMovieClip_getProperty && hook != ddActionObject_getProperty_default) return nullptr;
    const _ddActionHashEntry* entry = ddActionHash_peekEntry(&object->properties, name);
    return entry && !entry->value.isUndefined() ? &entry->value : nullptr;
}

// ddAction_pushVariable and ddAction_pushMember for those reads. False, and nothing is done, for any other.
inline bool pushPeekedVariable(_ddActionContext* context, const ScriptText& name) {
    const _ddActionValue* value = peekProperty(context->scope.get(), name);
    if (!value || name.isPath()) return false;
    pushCopy(context, *value);
    return true;
}
inline bool pushPeekedMember(_ddActionContext* context, const ScriptText& name) {
    const _ddActionValue* value = peekProperty(heldObject(ddActionStack_top(&context->stack)), name);
    if (value) context->stack.values.back() = *value;
    return value != nullptr;
}

inline void ddAction_pushVariable(_ddActionContext* context, const ScriptText& name) {
    ddActionContext_pushValue(context, action_getNamed(context, name));
}
inline void ddAction_doGetVariable(_ddActionContext* context) { ddAction_pushVariable(context, popText(context)); }
void ddAction_doSetVariable(_ddActionContext* context);

/// Replaces the top value by its member.
inline void ddAction_pushMember(_ddActionContext* context, const ScriptText& name) {
    applyUnary(context, [&](const auto& holder) { return ddAction_getMember(context, holder, name); });
}
inline void ddAction_doGetMember(_ddActionContext* context) { ddAction_pushMember(context, popText(context)); }
void ddAction_doSetMember(_ddActionContext* context);
/// Pops the object.
void ddAction_doSetMemberConst(_ddActionContext* context, const ScriptText& name, const _ddActionValue& value);

/// A local in a function or a With block; in an outermost context a property of the scope object.
void ddAction_defineLocal(_ddActionContext* context, const ScriptText& name, const _ddActionValue& value);
void ddAction_doDefineLocal(_ddActionContext* context);
void ddAction_doDefineLocal2(_ddActionContext* context);

// Deleting pushes no result.
void ddAction_doDelete(_ddActionContext* context);
void ddAction_doDelete2(_ddActionContext* context);
void ddAction_deleteVariable(_ddActionContext* context, const ScriptText& name);
/// Takes a clip off the player's list for an event, when `name` is that event's and holds a function.
void ddAction_removeEventHandler(_ddActionContext* context, _ddActionObject* object, const ScriptText& name);

/// The value stays on the stack.
inline void ddAction_doStoreRegister(_ddActionContext* context, uint8_t number) {
    ddActionContext_setRegister(context, number, ddActionStack_top(&context->stack));
}
