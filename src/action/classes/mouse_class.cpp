/*
 * Builds the pointer's listener object from the shared listener code. dd_initMouseClass must run
 * first, because dd_initMouseObject hands the class record to the new object.
 */
#include "action/classes/mouse_class.h"

#include "action/function.h"

_ddActionClass* ddActionMouseClass = nullptr;

namespace {

constexpr NativeEntry Mouse_addListener = ddActionListenerObject_add;
constexpr NativeEntry Mouse_removeListener = ddActionListenerObject_remove;
constexpr DestroyHook dd_destroyActionMouse = dd_destroyActionListenerObject;

constexpr NativeMethod kMethods[] = {
    {"addListener", Mouse_addListener, 1},
    {"removeListener", Mouse_removeListener, 1},
};

}  // namespace

_ddActionClass* dd_initMouseClass() {
    declareClass(ddActionMouseClass, {.hooks = {.destroy = dd_destroyActionMouse}});
    return ddActionMouseClass;
}

Ref<ddActionListenerObject> dd_initMouseObject() {
    auto mouse = makeRef<ddActionListenerObject>(ObjectKind::Mouse, ddActionMouseClass);
    // The methods go on the object itself, not on the class record.
    addNativeMethods(mouse.get(), kMethods);
    return mouse;
}
