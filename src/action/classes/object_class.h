// Object, where every prototype chain ends.
#pragma once

#include "action/function.h"
#include "action/native_args.h"

/// Fills in `ddActionObjectClass` and answers the constructor.
Ref<_ddActionFunction> dd_initObjectClass();

/// What a native constructor answers: its own instance, which takes over the creation scope of the object that `new`
/// had prepared.
_ddActionValue constructedInPlaceOf(const _ddActionObject* prepared, Ref<_ddActionObject> instance);

/// A member that takes its declared arguments, does nothing and answers null.
template <int declaredCount>
_ddActionValue inertMember(_ddActionObject*, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, declaredCount);
    return ddNullValue;
}
