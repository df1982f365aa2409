// Function objects and the calling convention. Arguments travel on the caller's stack, the first on top. A call takes
// exactly the given arguments off it and leaves exactly one result there.
#pragma once

#include <span>

#include "action/action_block.h"
#include "action/object.h"

struct _ddPlayer;

enum class FunctionKind : uint8_t { None = 0, Native = 1, Bytecode = 2, Extern = 3 };
enum class CallKind : uint8_t { Ordinary, Constructor };

struct _ddActionFunction final : _ddActionObject {
    static constexpr ObjectKind kKind = ObjectKind::Function;
    _ddActionFunction();
    void listHeldObjects(std::vector<_ddActionObject*>& held) const override;

    /// The "prototype" property, made at first use.
    Ref<_ddActionObject> instancePrototype;
    FunctionKind functionKind = FunctionKind::None;
    int declaredCount = 0;
    NativeEntry nativeEntry = nullptr;
    ExternEntry externEntry = nullptr;
    ActionPtr body;
};

/// Null for no function.
inline _ddActionValue dd_newActionValue_function(Ref<_ddActionFunction> function) noexcept {
    return function ? _ddActionValue(ValueTag::Function, std::move(function)) : _ddActionValue();
}

Ref<_ddActionFunction> dd_newActionNativeFunction(NativeEntry entry, int declaredCount);
Ref<_ddActionFunction> dd_newActionExternFunction(ExternEntry entry, int declaredCount);
/// Over a body that carries its signature.
Ref<_ddActionFunction> dd_newActionBytecodeFunction(ActionPtr body);

/// The same, giving the body its signature: that of a DefineFunction, and that of a DefineFunction2.
Ref<_ddActionFunction> dd_newActionBytecodeFunction(ActionPtr body, std::span<const ScriptText> parameterNames);
Ref<_ddActionFunction> dd_newActionBytecodeFunction2(ActionPtr body,
                                                     std::span<const FunctionSignature::Parameter> parameters,
                                                     uint8_t registerCount, Flags<Preload> preload);
void ddActionFunction_setNeedsArgumentsArray(_ddActionFunction* function);

/// Makes a function one of no kind, without a "prototype". Calling it gives null.
void ddActionFunction_init(_ddActionFunction* function);
inline void ddActionFunction_release(_ddActionFunction* function) noexcept { ddActionObject_release(function); }

/// The body of a bytecode function; null for any other function and for none.
ActionPtr ddActionFunction_getBytecodeAction(const _ddActionFunction* function);

_ddActionObject* ddActionFunction_getPrototype(_ddActionFunction* function);
void ddActionFunction_setPrototype(_ddActionFunction* function, _ddActionObject* prototype);

/// Runs a native or extern function at once. For a bytecode function it makes a new context current, which the
/// interpreter then runs and whose Return leaves the result. Without a function the result is null.
void ddActionFunction_call(_ddActionFunction* function, _ddActionObject* self, _ddActionContext** current,
                           _ddActionObject* super, int argc, CallKind kind);

/// Binds the arguments of the body that `context` points at, taking `argc` values off the caller's stack, and fills the
/// preloaded registers. `function` becomes the "callee" of the arguments array and may be null.
void ddActionFunction_preloadRegisters(_ddActionContext* context, _ddActionContext* caller, _ddActionFunction* function,
                                       int argc);

/// Calls the object's method of that name, with the arguments on the current context's stack.
void ddActionObject_callMethod(_ddActionObject* object, const ScriptText& name, _ddActionContext** current, int argc);

/// Calls from outside the interpreter and runs the function to its end. Null without `self`.
_ddActionValue ddActionObject_callFunction2(_ddPlayer* player, _ddActionObject* self, _ddActionFunction* function,
                                            std::span<const _ddActionValue> arguments,
                                            CallKind kind = CallKind::Ordinary);
/// The same for a function value, with `this` as the last of the arguments.
_ddActionValue ddActionObject_callFunction(_ddPlayer* player, const _ddActionValue& function,
                                           std::span<const _ddActionValue> argumentsAndThis);
/// The same for the object's method of that name. Null when it has none.
_ddActionValue ddActionObject_runMethod(_ddPlayer* player, _ddActionObject* object, const ScriptText& name,
                                        std::span<const _ddActionValue> arguments);
