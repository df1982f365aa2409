/*
 * Carries out the actions that call functions, build objects and arrays, and return. Names and
 * counts are popped here or come with the record, then the calls meet in one helper that cuts the
 * argument count and labels the context. When a call leaves a new context on top of `*current`,
 * the interpreter's loop goes on there, and ddAction_doReturn later removes it and hands its
 * result to the context below.
 */
#include "action/interpreter/call_actions.h"

#include <algorithm>

#include "action/classes/array_class.h"
#include "action/function.h"
#include "action/interpreter/operands.h"
#include "action/interpreter/variables.h"
#include "player/player.h"

namespace {

/// The callee is a value so that it is held for as long as a native runs.
void call(_ddActionContext** current, const _ddActionValue& callee, _ddActionObject* self, _ddActionObject* super,
          int argc, CallKind kind, const ScriptText& label) {
    // Noted before the call, since a callee may put a context of its own on top. If the top is
    // unchanged, a label would land on the caller instead.
    const _ddActionContext* caller = *current;
    ddActionFunction_call(ddActionValue_getFunctionValue(callee), self, current, super,
                          ddActionStack_available(&caller->stack, argc), kind);
    if (*current != caller) ddActionContext_setLabel(*current, label);
}

void callSuper(_ddActionContext** current, const ScriptText& name, int argc) {
    const _ddActionContext* context = *current;
    // The search starts one step above this class. In an instance of B, where B extends A, the
    // scope's prototype is B's and its prototype is A's, so A's constructor runs on the same
    // instance.
    _ddActionObject* ownClass = context->super.get();
    if (!ownClass && context->scope) ownClass = context->scope->prototype.get();
    const Ref<_ddActionObject> superclass = ownClass ? ownClass->prototype : nullptr;
    const _ddActionValue constructor =
        superclass ? ddActionHash_findValue(&superclass->properties, "constructor") : ddNullValue;
    call(current, constructor, context->scope.get(), superclass.get(), argc, CallKind::Constructor, name);
}

void construct(_ddActionContext** current, const _ddActionValue& constructor, int argc, const ScriptText& name) {
    Ref<_ddActionObject> object;
    // A constructor that is no function gets no object, but the call below still goes ahead so
    // that the arguments leave the stack.
    if (const _ddActionFunction* function = ddActionValue_getFunctionValue(constructor)) {
        object = dd_newActionObject();
        if (function->instancePrototype) ddActionObject_setPrototype(object.get(), function->instancePrototype.get());
        // findConstructor looks in this object second, so code running on the new object finds the
        // constructors of the scope that made it.
        object->creationScope = (*current)->scope.get();
    }
    call(current, constructor, object.get(), nullptr, argc, CallKind::Constructor, name);
}

/// Unlike a variable, a constructor is never a path, and is looked for past whatever else has its name.
_ddActionValue findConstructor(_ddActionContext* context, const ScriptText& name) {
    _ddActionObject* scope = context->scope.get();
    const Ref<_ddActionObject> creator = scope ? scope->creationScope.get() : nullptr;
    for (_ddActionObject* object : {scope, creator.get(), ddPlayer_getGlobals(context->player)}) {
        _ddActionValue value = ddActionObject_getProperty(context, object, name);
        if (value.isFunction()) return value;
    }
    return ddNullValue;
}

}  // namespace

const _ddActionValue& ddAction_valueOf(_ddActionOpcode* record) {
    if (record->body) {
        record->value = dd_newActionValue_function(dd_newActionBytecodeFunction(record->body));
        // An empty body marks the function as made: a definition that runs again stores the same
        // function object, not a second one.
        record->body = nullptr;
    }
    return record->value;
}

void ddAction_doDefineFunction2(_ddActionContext* context, _ddActionOpcode* record) {
    if (!context->scope) return;
    ddActionObject_setProperty_default(context, context->scope.get(), record->text, ddAction_valueOf(record));
}

void ddAction_doCallFunction(_ddActionContext** current) { ddAction_callFunctionPopCount(current, popText(*current)); }

void ddAction_callFunctionPopCount(_ddActionContext** current, const ScriptText& name) {
    ddAction_callFunctionNamed(current, name, popInt(*current));
}

void ddAction_callFunctionNamed(_ddActionContext** current, const ScriptText& name, int argc) {
    // Tested before any lookup, so a variable with this name is never consulted.
    if (name.knownName() == KnownName::Super) return callSuper(current, name, argc);
    _ddActionContext* context = *current;
    // Movies rely on `this` being the caller's scope, wherever the function was found.
    call(current, action_getNamed(context, name), context->scope.get(), nullptr, argc, CallKind::Ordinary, name);
}

void ddAction_doCallMethod(_ddActionContext** current) { ddAction_callMethodNamed(current, popText(*current)); }

void ddAction_callMethodNamed(_ddActionContext** current, const ScriptText& name) {
    _ddActionContext* context = *current;
    // Holds the object through the lookup and the call, now that the stack no longer does.
    const Ref<_ddActionObject> object = popObject(context);
    const int argc = popInt(context);
    const _ddActionValue method = ddActionObject_getProperty(context, object.get(), name);
    call(current, method, object.get(), nullptr, argc, CallKind::Ordinary, name);
}

void ddAction_doNewObject(_ddActionContext** current) { ddAction_newObjectNamed(current, popText(*current)); }

void ddAction_newObjectNamed(_ddActionContext** current, const ScriptText& name) {
    // The count must be off the stack before the call measures what is left for arguments.
    const int argc = popInt(*current);
    construct(current, findConstructor(*current, name), argc, name);
}

void ddAction_doNewMethod(_ddActionContext** current) {
    _ddActionContext* context = *current;
    const ScriptText name = popText(context);
    const _ddActionValue holder = ddActionContext_popValue(context);
    const int argc = popInt(context);
    // With an empty name the popped value is itself the constructor.
    construct(current, name.empty() ? holder : ddAction_getMember(context, holder, name), argc, name);
}

void ddAction_doInitObject(_ddActionContext* context) {
    const int declared = popInt(context);
    Ref<_ddActionObject> object = dd_newActionObject();
    // Each pair takes two values, the value above its name. With 3 pairs declared and 5 values
    // present, 5 / 2 gives 2 pairs and one value stays behind. A negative count gives an empty
    // object.
    for (int count = std::min(declared, ddActionStack_count(&context->stack) / 2); count > 0; --count) {
        const _ddActionValue value = ddActionContext_popValue(context);
        ddActionObject_setProperty(context, object.get(), popText(context), value);
    }
    ddActionContext_pushValue(context, dd_newActionValue_object(std::move(object)));
}

void ddAction_doInitArray(_ddActionContext* context) {
    const int declared = popInt(context);
    const int count = ddActionStack_available(&context->stack, declared);
    Ref<ddActionArray> array = dd_newActionArray_size(count);
    // The value on top becomes element 0.
    for (int i = 0; i < count; ++i) ddActionArray_setMember(array.get(), i, ddActionContext_popValue(context));
    ddActionContext_pushValue(context, dd_newActionValue_object(std::move(array)));
}

void ddAction_doReturn(_ddActionContext** current) {
    // Popped first, because the context whose stack holds it may be removed below.
    _ddActionValue result = ddActionContext_popValue(*current);
    while ((*current)->flags.has(ContextFlag::With)) ddActionContext_popContext(current);

    _ddActionContext* function = *current;
    // A constructor yields its object whatever it returned. The scope is read here, before the
    // function's context is popped.
    if (function->isConstructor) result = dd_newActionValue_object(function->scope);
    if (function->next) {
        ddActionContext_popContext(current);
    } else {
        // With the pc at the end and no next context, the run loop finishes, and
        // ddActionContext_execute pops the result pushed below.
        function->pc = function->end;
    }
    ddActionContext_pushValue(*current, std::move(result));
}
