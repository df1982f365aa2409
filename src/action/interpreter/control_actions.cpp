/*
 * Carries out With blocks, changes of the scope object, enumeration and a few small stack and
 * player actions. Only With pushes a context; SetTarget and SetTarget2 replace the scope of the
 * present one.
 */
#include "action/interpreter/control_actions.h"

#include "action/action_engine.h"
#include "action/interpreter/variables.h"
#include "graphics/clock.h"
#include "player/player.h"

namespace {

Ref<_ddActionObject> objectAt(_ddActionContext* context, std::string_view path) {
    return ddActionValue_getObjectValue(getSlashPath(context, path));
}

void pushNamesOf(_ddActionContext* context, const _ddActionValue& value) {
    // The null goes below the names, so a loop that pops them one by one knows where to stop. A
    // value that is no object leaves just the null.
    ddActionContext_pushValue(context, ddNullValue);
    if (value.isObject()) ddActionHash_pushKeys(&heldObject(value)->properties, &context->stack);
}

}  // namespace

void ddAction_doWith(_ddActionContext** current, int bodyLength) {
    _ddActionContext* enclosing = *current;
    ddActionContext_pushValueContext(current, popObject(enclosing).get());
    // The pc is already past the With record. For a With at record 10 with a body of 3, it goes
    // from 11 to 14: the body ends at 14, and the enclosing context resumes there even if the body
    // is left early.
    enclosing->pc += bodyLength;

    _ddActionContext* body = *current;
    body->end = enclosing->pc;
    body->flags.set(ContextFlag::With);
    ddActionContext_setLabel(body, "<with>");
}

void ddAction_doSetTarget(_ddActionContext* context, const ScriptText& path) {
    context->scope = path.empty() ? context->initialTarget : objectAt(context, path);
}

void ddAction_doSetTarget2(_ddActionContext* context) {
    if (Ref<_ddActionObject> target = objectAt(context, popText(context))) context->scope = std::move(target);
}

void ddAction_doEnumerate(_ddActionContext* context) {
    const ScriptText name = popText(context);
    pushNamesOf(context, ddActionObject_getProperty(context, context->scope.get(), name));
}

void ddAction_doEnumerate2(_ddActionContext* context) { pushNamesOf(context, ddActionContext_popValue(context)); }

void ddAction_doStackSwap(_ddActionContext* context) {
    _ddActionValue top = ddActionContext_popValue(context);
    _ddActionValue below = ddActionContext_popValue(context);
    ddActionContext_pushValue(context, std::move(top));
    ddActionContext_pushValue(context, std::move(below));
}

void ddAction_doTrace(_ddActionContext* context) {
    // Popped even when nobody listens, so that the stack does not depend on the player's setup.
    const ScriptText text = popText(context);
    const _ddPlayer* player = context->player;
    if (player->traceFunction) player->traceFunction(text, player->traceData);
}

void ddAction_doGetTime(_ddActionContext* context) {
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32. It is pushed as a double because it may exceed a signed 32-bit integer.
    const auto elapsed = static_cast<uint32_t>(wrappingSubtract(dd_getTicks(), context->player->startTicks));
    ddActionContext_pushValue(context, dd_newActionValue_double(elapsed));
}

void ddAction_doRandomNumber(_ddActionContext* context) {
    applyUnary(context, [](const _ddActionValue& a) {
        const int32_t limit = intOf(a);
        // A limit of 0 would divide by zero, so it answers 0.
        return resultOf(limit == 0 ? 0 : dd_random() % limit);
    });
}
