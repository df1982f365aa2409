/*
 * Makes the function objects of scripts and carries out calls on them, whether the callee is
 * bytecode, a native or an extern. Arguments lie on the caller's stack with the first on top.
 * ddActionFunction_call takes them off: a native or extern runs at once and leaves its result
 * there, while bytecode only gets a new current context, which the interpreter has yet to run.
 * callAndRun serves C++ callers that need the result in hand: it fills the stack of an outermost
 * context and runs the interpreter for bytecode. A function's signature is kept in its block, not
 * in the function object.
 */
#include "action/function.h"

#include "action/classes/array_class.h"
#include "action/context.h"
#include "action/interpreter/interpreter.h"
#include "action/interpreter/variables.h"
#include "action/script_turn.h"
#include "foundation/immortal.h"
#include "player/player.h"

namespace {

Ref<_ddActionFunction> newFunction(FunctionKind kind, int declaredCount) {
    auto function = makeRef<_ddActionFunction>();
    function->functionKind = kind;
    function->declaredCount = declaredCount;
    return function;
}

_ddActionValue callNative(const _ddActionFunction& function, _ddActionObject* self, _ddActionContext* context,
                          int argc) {
    std::vector<_ddActionValue>& values = context->stack.values;
    const int below = ddActionStack_count(&context->stack) - argc;
    // Missing arguments are made up with undefined beneath the real ones, so the native can pop
    // its declared count. With 5 values on the stack, argc 2 and 4 declared, `below` is 3 and two
    // undefined values go in at index 3, under the two arguments. The native is still told 2.
    if (argc < function.declaredCount)
        values.insert(values.begin() + below, function.declaredCount - argc, ddUndefValue);

    // What the native does may drop the last other reference to `self`.
    const Ref<_ddActionObject> held(self);
    _ddActionValue result = function.nativeEntry(self, context, argc);
    // Removes whatever the native left of its arguments and padding. In the example, 7 values less
    // 3 popped leave 4, so one is dropped and the 3 below remain.
    ddActionStack_drop(&context->stack, ddActionStack_count(&context->stack) - below);
    return result;
}

// An extern gets a plain array in call order with `this` last: for two arguments, [0] and [1] are
// the arguments and [2] is `self`, while argc stays 2.
_ddActionValue callExtern(ExternEntry entry, _ddActionObject* self, _ddActionContext* context, int argc) {
    std::vector<_ddActionValue> arguments;
    arguments.reserve(argc + 1);
    for (int i = 0; i < argc; ++i) arguments.push_back(ddActionContext_popValue(context));
    arguments.push_back(dd_newActionValue_object(self));
    return entry(arguments.data(), argc);
}

Ref<ddActionArray> newArgumentsArray(_ddActionContext* context, _ddActionFunction* callee, int argc) {
    static Immortal<ScriptText> kCallee("callee");
    Ref<ddActionArray> arguments = dd_newActionArray_size(argc);
    ddActionObject_setProperty(context, arguments.get(), *kCallee, dd_newActionValue_function(callee));
    return arguments;
}

// Pops all the arguments, also those beyond the parameters, so that none stays on the caller's
// stack. Parameters without an argument are not touched: with three parameters and two arguments,
// the third has its register left as it was, or gets no local at all.
void bindParameters(_ddActionContext* context, _ddActionContext* caller, const FunctionSignature& signature, int argc,
                    ddActionArray* arguments) {
    for (int i = 0; i < argc; ++i) {
        _ddActionValue value = ddActionContext_popValue(caller);
        // Has to come before the branches below, which move the value away.
        if (arguments) ddActionArray_setMember(arguments, i, value);
        if (static_cast<size_t>(i) >= signature.parameters.size()) continue;

        const FunctionSignature::Parameter& parameter = signature.parameters[i];
        // Register number 0 marks a parameter that is bound by name, as a local.
        if (parameter.registerNumber != 0) {
            ddActionContext_setRegister(context, parameter.registerNumber, std::move(value));
        } else {
            ddActionContext_addLocal(context, parameter.name, std::move(value));
        }
    }
}

// The order of the rows decides the register numbers, so it must not change. The row for Arguments
// needs no name, as its value is passed in and not looked up.
struct PreloadTable {
    struct Row {
        Preload flag;
        ScriptText variable;
    };
    const Row inRegisterOrder[6] = {
        {Preload::This, "this"},  {Preload::Arguments, {}},     {Preload::Super, "super"},
        {Preload::Root, "_root"}, {Preload::Parent, "_parent"}, {Preload::Global, "_global"},
    };
};

// Numbers run from 1 and only a wanted flag uses one up: This, Super and Global alone land in
// registers 1, 2 and 3. A number past the end of the file stores nothing.
void fillPreloadedRegisters(_ddActionContext* context, Flags<Preload> wanted, ddActionArray* arguments) {
    static Immortal<PreloadTable> kPreloads;
    size_t number = 1;
    for (const auto& [flag, variable] : kPreloads->inRegisterOrder) {
        if (!wanted.has(flag)) continue;
        ddActionContext_setRegister(
            context, number++,
            flag == Preload::Arguments ? dd_newActionValue_object(arguments) : action_getNamed(context, variable));
    }
}

/// Answers the arguments array, when the body has a use for one.
Ref<ddActionArray> bindArguments(_ddActionContext* context, _ddActionContext* caller, _ddActionFunction* function,
                                 int argc) {
    const FunctionSignature& signature = *context->block->function;
    Ref<ddActionArray> arguments;
    if (signature.needsArguments || signature.preload.has(Preload::Arguments)) {
        arguments = newArgumentsArray(context, function, argc);
    }
    bindParameters(context, caller, signature, argc, arguments.get());
    // Preloads come second, so they win over a parameter that was given the same register.
    if (signature.preload.word() != 0) fillPreloadedRegisters(context, signature.preload, arguments.get());
    return arguments;
}

// Only prepares the body; there is no result yet on return. `caller` is read before the push,
// which changes `*current`, because the arguments are still on the caller's stack. The block is
// set before binding, as it brings the signature and the registers that binding uses.
void enterBody(_ddActionFunction* function, _ddActionObject* self, _ddActionContext** current, _ddActionObject* super,
               int argc, CallKind kind) {
    // Nothing here runs a script or drops a property, so the function lives to the end.
    _ddActionContext* caller = *current;
    _ddActionContext* context = ddActionContext_pushContext(current, self);
    ddActionContext_setAction(context, function->body);
    // Replaces the scope's prototype, which the push put there, even when `super` is null.
    context->super = super;
    context->isConstructor = kind == CallKind::Constructor;

    Ref<ddActionArray> arguments = bindArguments(context, caller, function, argc);
    if (context->block->function->needsArguments) {
        static Immortal<ScriptText> kArguments("arguments");
        ddActionContext_addLocal_flags(context, *kArguments, dd_newActionValue_object(std::move(arguments)),
                                       PropertyFlag::Hidden);
    }
}

/// Calls on the context's scope object and runs the function to its end.
_ddActionValue callAndRun(_ddActionContext& context, Ref<_ddActionFunction> function,
                          std::span<const _ddActionValue> arguments, CallKind kind) {
    const BusyScope busy(context.player);
    if (!function || !ScriptTurn::charge(ScriptTurn::kStepsPerObject + arguments.size())) return ddNullValue;
    // Reversed, because the first argument must end up on top: for a, b, c the vector holds c, b,
    // a.
    context.stack.values.assign(arguments.rbegin(), arguments.rend());

    _ddActionContext* current = &context;
    const auto call = [&] {
        ddActionFunction_call(function.get(), context.scope.get(), &current, nullptr,
                              static_cast<int>(arguments.size()), kind);
    };
    if (function->functionKind == FunctionKind::Bytecode) {
        // After this, `current` is the body's context, pushed on `context`, and the interpreter
        // starts there.
        call();
        return ddActionContext_execute(context.player, &current);
    }
    // Natives can call each other without a run of the interpreter between them, as nested arrays do for "toString".
    const NativeLevel level;
    if (!level) return ddNullValue;
    call();
    // A native or extern pushes no context for itself, so its result lies on the stack of
    // `context`.
    return ddActionContext_popValue(&context);
}

}  // namespace

_ddActionFunction::_ddActionFunction() : _ddActionObject(kKind, ddActionFunctionClass) {}

void _ddActionFunction::listHeldObjects(std::vector<_ddActionObject*>& held) const {
    if (instancePrototype) held.push_back(instancePrototype.get());
    // What its body holds is not listed: a collection follows blocks itself, and must not count a reference twice.
}

// Turns the function into one whose call drops its arguments and answers null. The declared count
// stays, but FunctionKind::None keeps ddActionFunction_call from using it.
void ddActionFunction_init(_ddActionFunction* function) {
    function->functionKind = FunctionKind::None;
    function->body = nullptr;
    function->instancePrototype = nullptr;
}

// A null entry gives a function of kind None, so a call answers null without reaching the entry.
Ref<_ddActionFunction> dd_newActionNativeFunction(NativeEntry entry, int declaredCount) {
    Ref<_ddActionFunction> function = newFunction(entry ? FunctionKind::Native : FunctionKind::None, declaredCount);
    function->nativeEntry = entry;
    return function;
}

Ref<_ddActionFunction> dd_newActionExternFunction(ExternEntry entry, int declaredCount) {
    Ref<_ddActionFunction> function = newFunction(entry ? FunctionKind::Extern : FunctionKind::None, declaredCount);
    function->externEntry = entry;
    return function;
}

Ref<_ddActionFunction> dd_newActionBytecodeFunction(ActionPtr body) {
    if (!body) return newFunction(FunctionKind::None, 0);
    // Gives every bytecode function a signature, if only an empty one; enterBody and bindArguments
    // dereference it without a test.
    if (!body->function) body->function.emplace();
    const auto parameterCount = static_cast<int>(body->function->parameters.size());
    Ref<_ddActionFunction> function = newFunction(FunctionKind::Bytecode, parameterCount);
    function->body = std::move(body);
    return function;
}

Ref<_ddActionFunction> dd_newActionBytecodeFunction(ActionPtr body, std::span<const ScriptText> parameterNames) {
    // Replaces any signature that the block already has. `body` must not be null here, since the
    // test for that comes only in the call below.
    FunctionSignature& signature = body->function.emplace();
    for (const ScriptText& name : parameterNames) signature.parameters.push_back({name});
    return dd_newActionBytecodeFunction(std::move(body));
}

Ref<_ddActionFunction> dd_newActionBytecodeFunction2(ActionPtr body,
                                                     std::span<const FunctionSignature::Parameter> parameters,
                                                     uint8_t registerCount, Flags<Preload> preload) {
    // `ownsRegisters` makes ddActionContext_setAction give each call a file of its own; without it
    // the body would work on the player's registers.
    body->function = FunctionSignature{.parameters = {parameters.begin(), parameters.end()},
                                       .ownsRegisters = true,
                                       .registerCount = registerCount,
                                       .preload = preload};
    return dd_newActionBytecodeFunction(std::move(body));
}

// The flag is set in the block, so it holds for every function that shares the body. A function
// without a body is left as it is.
void ddActionFunction_setNeedsArgumentsArray(_ddActionFunction* function) {
    if (function->body) function->body->function->needsArguments = true;
}

ActionPtr ddActionFunction_getBytecodeAction(const _ddActionFunction* function) {
    return function ? function->body : nullptr;
}

_ddActionObject* ddActionFunction_getPrototype(_ddActionFunction* function) {
    // The temporary holder lives to the end of this statement, by which time the function has
    // stored the new prototype.
    if (!function->instancePrototype) ddActionFunction_setPrototype(function, dd_newActionObject().get());
    return function->instancePrototype.get();
}

void ddActionFunction_setPrototype(_ddActionFunction* function, _ddActionObject* prototype) {
    // Movies rely on only a function's first prototype learning its constructor.
    if (prototype && !function->instancePrototype) {
        static Immortal<ScriptText> kConstructor("constructor");
        ddActionHash_addValue_flags(&prototype->properties, *kConstructor, dd_newActionValue_function(function),
                                    {PropertyFlag::ReadOnly, PropertyFlag::Hidden});
    }
    // Comes after the test above, which would otherwise find the new prototype already in place
    // and skip the constructor.
    function->instancePrototype = prototype;
}

// Replaces the arguments on the caller's stack with one result, except for bytecode, whose result
// comes only once the body has run. `super` and `kind` matter to bytecode alone. A null function
// counts as kind None, so its arguments are still dropped and null is pushed, which keeps the
// stack balanced.
void ddActionFunction_call(_ddActionFunction* function, _ddActionObject* self, _ddActionContext** current,
                           _ddActionObject* super, int argc, CallKind kind) {
    _ddActionContext* caller = *current;
    argc = ddActionStack_available(&caller->stack, argc);
    switch (function ? function->functionKind : FunctionKind::None) {
        case FunctionKind::Bytecode: return enterBody(function, self, current, super, argc, kind);
        case FunctionKind::Native: return ddActionContext_pushValue(caller, callNative(*function, self, caller, argc));
        case FunctionKind::Extern:
            return ddActionContext_pushValue(caller, callExtern(function->externEntry, self, caller, argc));
        case FunctionKind::None:
            ddActionStack_drop(&caller->stack, argc);
            return ddActionContext_pushValue(caller, ddNullValue);
    }
}

void ddActionFunction_preloadRegisters(_ddActionContext* context, _ddActionContext* caller, _ddActionFunction* function,
                                       int argc) {
    // Without a signature there is nothing to bind to, and the arguments stay on the caller's
    // stack. The same happens when the charge is refused.
    if (!context->block || !context->block->function) return;
    argc = std::max(argc, 0);
    if (ScriptTurn::charge(argc)) bindArguments(context, caller, function, argc);
}

void ddActionObject_callMethod(_ddActionObject* object, const ScriptText& name, _ddActionContext** current, int argc) {
    // The local holds the method's value during the call, even if the callee replaces the
    // property.
    const _ddActionValue method = ddActionObject_getProperty(*current, object, name);
    ddActionFunction_call(ddActionValue_getFunctionValue(method), object, current, nullptr, argc, CallKind::Ordinary);
}

_ddActionValue ddActionObject_callFunction2(_ddPlayer* player, _ddActionObject* self, _ddActionFunction* function,
                                            std::span<const _ddActionValue> arguments, CallKind kind) {
    if (!self) return ddNullValue;
    _ddActionContext context(player, self);
    return callAndRun(context, function, arguments, kind);
}

_ddActionValue ddActionObject_callFunction(_ddPlayer* player, const _ddActionValue& function,
                                           std::span<const _ddActionValue> argumentsAndThis) {
    // `this` is the last element: of three, [0] and [1] are the arguments and [2] is `this`. The
    // test comes first because back() on an empty span is undefined.
    if (argumentsAndThis.empty()) return ddNullValue;
    return ddActionObject_callFunction2(player, heldObject(argumentsAndThis.back()),
                                        ddActionValue_getFunctionValue(function),
                                        argumentsAndThis.first(argumentsAndThis.size() - 1));
}

_ddActionValue ddActionObject_runMethod(_ddPlayer* player, _ddActionObject* object, const ScriptText& name,
                                        std::span<const _ddActionValue> arguments) {
    // One context serves both the lookup and the call, so `object` is the scope for each.
    _ddActionContext context(player, object);
    const _ddActionValue method = ddActionObject_getProperty(&context, object, name);
    return callAndRun(context, ddActionValue_getFunctionValue(method), arguments, CallKind::Ordinary);
}
