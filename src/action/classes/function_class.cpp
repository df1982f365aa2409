#include "action/classes/function_class.h"

#include "action/classes/object_class.h"

namespace {

_ddActionValue Function_getProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name) {
    auto* function = instanceOf<_ddActionFunction>(object);
    if (function && name.knownName() == KnownName::Prototype) {
        return dd_newActionValue_object(ddActionFunction_getPrototype(function));
    }
    return ddActionObject_getProperty_default(context, object, name);
}

void Function_setProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name,
                          const _ddActionValue& value) {
    auto* function = instanceOf<_ddActionFunction>(object);
    if (function && name.knownName() == KnownName::Prototype) {
        ddActionFunction_setPrototype(function, ddActionValue_getObjectValue(value).get());
    } else {
        ddActionObject_setProperty_default(context, object, name, value);
    }
}

void dd_destroyActionFunction(_ddActionObject* object) {
    if (auto* function = instanceOf<_ddActionFunction>(object)) ddActionFunction_init(function);
}

// Movies rely on "call" and "apply" calling nothing.
constexpr NativeEntry Function_constructor = inertMember<0>;
constexpr NativeEntry Function_call = inertMember<0>;
constexpr NativeEntry Function_apply = inertMember<0>;

constexpr NativeMethod kMethods[] = {{"call", Function_call, 0}, {"apply", Function_apply, 0}};

}  // namespace

Ref<_ddActionFunction> dd_initFunctionClass() {
    ddActionFunctionClass->hooks = {
        .destroy = dd_destroyActionFunction, .setProperty = Function_setProperty, .getProperty = Function_getProperty};
    addNativeMethods(ddActionFunctionClass, kMethods);

    Ref<_ddActionFunction> constructor = dd_newActionNativeFunction(Function_constructor, 0);
    ddActionFunction_setPrototype(constructor.get(), ddActionFunctionClass);
    return constructor;
}
