#include "action/classes/listener_object.h"

#include <algorithm>

#include "action/native_args.h"
#include "action/script_turn.h"

namespace {

using Listeners = std::vector<Ref<_ddActionObject>>;

/// Null for any object but Key and Mouse.
Listeners* listenersOf(_ddActionObject* object) {
    if (!object || (object->kind != ObjectKind::Key && object->kind != ObjectKind::Mouse)) return nullptr;
    return &static_cast<ddActionListenerObject*>(object)->listeners;
}

/// The first slot that holds the object, or with null the first empty one.
Ref<_ddActionObject>* findSlot(Listeners& listeners, const _ddActionObject* object) {
    ScriptTurn::chargeBytes(listeners.size() * sizeof(listeners[0]));
    const auto slot = std::find(listeners.begin(), listeners.end(), object);
    return slot == listeners.end() ? nullptr : &*slot;
}

}  // namespace

void ddActionListenerObject::listHeldObjects(std::vector<_ddActionObject*>& held) const {
    for (const auto& listener : listeners) {
        if (listener) held.push_back(listener.get());
    }
}

_ddActionValue ddActionListenerObject_add(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 1);
    Listeners* listeners = listenersOf(self);
    if (!listeners || !args[0].isObject() || findSlot(*listeners, heldObject(args[0]))) return ddNullValue;
    Ref<_ddActionObject>* slot = findSlot(*listeners, nullptr);
    (slot ? *slot : listeners->emplace_back()) = heldObject(args[0]);
    return ddNullValue;
}

_ddActionValue ddActionListenerObject_remove(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 1);
    Listeners* listeners = listenersOf(self);
    if (!listeners || !args[0].isObject()) return ddNullValue;
    if (Ref<_ddActionObject>* slot = findSlot(*listeners, heldObject(args[0]))) *slot = nullptr;
    return ddNullValue;
}

void dd_destroyActionListenerObject(_ddActionObject* object) {
    if (Listeners* listeners = listenersOf(object)) Listeners().swap(*listeners);
}
