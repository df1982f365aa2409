// Class records, and how natives and host functions become members.
#include <memory>

#include "action/function.h"
#include "action/object.h"
#include "action/script_heap.h"
#include "foundation/immortal.h"
#include "player/player.h"

// dd_newActionClass links each new record to ddActionClassClass and ddActionObjectClass. Records
// made while these are still null get null links, which have to be set afterwards.
_ddActionClass* ddActionObjectClass = nullptr;
_ddActionClass* ddActionClassClass = nullptr;
_ddActionClass* ddActionFunctionClass = nullptr;

namespace {

/// Empty records that wait to be used again.
std::vector<std::unique_ptr<_ddActionClass>>& retiredClasses() {
    static Immortal<std::vector<std::unique_ptr<_ddActionClass>>> records;
    return *records;
}

}  // namespace

_ddActionClass::_ddActionClass() : _ddActionObject(kKind) { makeStatic(); }

_ddActionClass* dd_newActionClass() {
    // With no retired record at hand, a fresh one goes through the list too, so the lines below
    // have a single way to take one.
    if (retiredClasses().empty()) retiredClasses().push_back(std::make_unique<_ddActionClass>());
    _ddActionClass* record = retiredClasses().back().release();
    retiredClasses().pop_back();

    ScriptHeap::enlist(record);
    record->objectClass = ddActionClassClass;
    ddActionClass_setSuperclass(record, ddActionObjectClass);
    return record;
}

void dd_destroyActionClass(_ddActionClass** global) noexcept {
    // The caller's pointer is cleared first, so a second call through it finds null and returns.
    _ddActionClass* record = std::exchange(*global, nullptr);
    if (!record) return;
    // The caller may have passed a copy of the pointer. The variable that declareClass filled must
    // not keep pointing at a retired record either.
    if (record->global) *std::exchange(record->global, nullptr) = nullptr;
    ddActionObject_clearProperties(record);
    ddActionClass_setSuperclass(record, nullptr);
    record->objectClass = nullptr;
    record->hooks = {};
    record->clearWeakLinks();
    ScriptHeap::delist(record);
    // The record goes back only once it is empty. dd_newActionClass sets nothing but the class and
    // the superclass, so a property or hook left here would turn up in the next class.
    retiredClasses().emplace_back(record);
}

void ddActionClass_setSuperclass(_ddActionClass* objectClass, _ddActionClass* superclass) {
    objectClass->superclass = superclass;
    // Inherited members are looked up along the prototype, so the two links change together. Null
    // clears both.
    objectClass->prototype = superclass;
}

void ddActionObject_addNativeMethod(_ddActionObject* object, const ScriptText& name, NativeEntry entry,
                                    int declaredCount) {
    // Scripts can neither overwrite, delete nor list a native method.
    constexpr PropertyFlags kFixed(PropertyFlag::ReadOnly, PropertyFlag::Permanent, PropertyFlag::Hidden);
    ddActionHash_addValue_flags_noCopy(&object->properties, name,
                                       dd_newActionValue_function(dd_newActionNativeFunction(entry, declaredCount)),
                                       kFixed);
}

void addNativeMethods(_ddActionObject* object, std::span<const NativeMethod> methods) {
    for (const NativeMethod& method : methods) {
        ddActionObject_addNativeMethod(object, method.name, method.entry, method.declaredCount);
    }
}

void ddActionObject_addExternMethod(_ddActionObject* object, const ScriptText& name, ExternEntry entry,
                                    int declaredCount) {
    // An extern method is set like a plain property, without the fixed flags of a native one.
    ddActionObject_setProperty2(object, name,
                                dd_newActionValue_function(dd_newActionExternFunction(entry, declaredCount)));
}

Ref<_ddActionFunction> declareClass(_ddActionClass*& global, const ClassDeclaration& declaration) {
    global = dd_newActionClass();
    // The record remembers the address of the variable, not its value, so `global` has to outlive
    // the record or its retirement.
    global->global = &global;
    global->hooks = declaration.hooks;
    addNativeMethods(global, declaration.methods);
    // A class without a constructor answers null, but its record is complete and reachable through
    // `global`.
    if (!declaration.constructor) return nullptr;

    Ref<_ddActionFunction> constructor = dd_newActionNativeFunction(declaration.constructor, declaration.declaredCount);
    // Static methods sit on the constructor function, and the others on the record that serves as
    // its prototype.
    addNativeMethods(constructor.get(), declaration.staticMethods);
    ddActionFunction_setPrototype(constructor.get(), global);
    return constructor;
}

_ddActionClass* ddPlayer_addClass(_ddPlayer* player, const ScriptText& name, NativeEntry entry, int declaredCount) {
    const Ref<_ddActionFunction> constructor = dd_newActionNativeFunction(entry, declaredCount);
    _ddActionClass* record = dd_newActionClass();
    ddActionFunction_setPrototype(constructor.get(), record);
    // The player needs its global object by now. No `global` is noted in the record, so whoever
    // keeps the answer has to clear its own copies.
    ddActionHash_addValue(&player->globalObject->properties, name, dd_newActionValue_function(constructor));
    return record;
}
