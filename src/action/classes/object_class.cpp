/*
 * Sets up the base class that script objects fall back on, and the constructor that scripts call.
 * The class gets the default hooks for reading, writing and cloning plus a few members, three of
 * which only take their arguments. `registerClass` sits on the constructor itself and hands a
 * linkage name and a function to the player. Native constructors, here and in other classes,
 * finish through `constructedInPlaceOf`, which carries the creation scope over to the instance
 * they made.
 */
#include "action/classes/object_class.h"

#include "action/classes/movie_clip_class.h"
#include "action/context.h"

namespace {

// The prepared object only lends its creation scope; the script receives the new one.
_ddActionValue Object_constructor(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    return constructedInPlaceOf(self, dd_newActionObject());
}

_ddActionValue Object_registerClass(_ddActionObject*, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 2);
    const ScriptText linkageName = args.textAt(0);
    _ddActionFunction* constructor = ddActionValue_getFunctionValue(args[1]);
    // Without a function as second argument, or without a player, nothing is registered, and the
    // script gets null as it does on success.
    if (constructor && context->player) ddPlayer_registerClass(context->player, linkageName, constructor);
    return ddNullValue;
}

_ddActionValue Object_clone(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    return ddActionObject_clone_default(self);
}

constexpr NativeEntry Object_addProperty = inertMember<3>;
constexpr NativeEntry Object_watch = inertMember<3>;
constexpr NativeEntry Object_unwatch = inertMember<1>;

constexpr NativeMethod kMethods[] = {
    {"addProperty", Object_addProperty, 3},
    {"watch", Object_watch, 3},
    {"unwatch", Object_unwatch, 1},
    {"clone", Object_clone, 0},
};

}  // namespace

Ref<_ddActionFunction> dd_initObjectClass() {
    ddActionObjectClass->hooks = {.setProperty = ddActionObject_setProperty_default,
                                  .getProperty = ddActionObject_getProperty_default,
                                  .clone = ddActionObject_clone_default};
    addNativeMethods(ddActionObjectClass, kMethods);

    // The constructor is not linked to the class: what a movie adds to Object.prototype reaches no object.
    Ref<_ddActionFunction> constructor = dd_newActionNativeFunction(Object_constructor, 0);
    ddActionObject_addNativeMethod(constructor.get(), "registerClass", Object_registerClass, 2);
    return constructor;
}

_ddActionValue constructedInPlaceOf(const _ddActionObject* prepared, Ref<_ddActionObject> instance) {
    // `clipOrCreator` relies on this scope to find the clip behind a scripted object. With no
    // prepared object the instance keeps the scope it has.
    if (prepared) instance->creationScope = prepared->creationScope;
    return dd_newActionValue_object(std::move(instance));
}
