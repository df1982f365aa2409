// Script objects and classes. An object is a prototype link and a table of properties; a built-in class extends the
// record and intercepts property access through the hooks of its class record. A script can lend any prototype, and so
// any hooks and methods, to any object: only instanceOf() says what a record really is.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "action/property_table.h"
#include "action/value.h"
#include "foundation/counted.h"
#include "foundation/weak.h"

struct _ddActionClass;
struct _ddPlayer;

/// Which record an object is. It is fixed when the object is made.
enum class ObjectKind : uint8_t {
    Plain,
    Class,
    Function,
    Array,
    String,
    Date,
    Color,
    File,
    Key,
    Mouse,
    TextField,
    MovieClip,
    Button,
    Sound,
    Xml,
    XmlNode,
    Sensor,
};

/// The context is null when the engine itself, not a script, reads or writes.
using GetPropertyHook = _ddActionValue (*)(_ddActionContext* context, _ddActionObject* object, const ScriptText& name);
using SetPropertyHook = void (*)(_ddActionContext* context, _ddActionObject* object, const ScriptText& name,
                                 const _ddActionValue& value);
/// Lets go of what the extended record holds. It runs before the object is freed, and on objects that only hold each
/// other to make them let go, so it may run twice.
using DestroyHook = void (*)(_ddActionObject* object);
using CloneHook = _ddActionValue (*)(_ddActionObject* object);

/// A native takes its arguments off the context's stack, through NativeArgs. `self` may be null or of any class.
using NativeEntry = _ddActionValue (*)(_ddActionObject* self, _ddActionContext* context, int argc);
/// An extension function of the host side: `argc` arguments, followed by `this`.
using ExternEntry = _ddActionValue (*)(const _ddActionValue* arguments, int argc);

/// The declared count of a function that takes whatever it is given.
inline constexpr int kAnyArgumentCount = -1;

struct _ddActionObject : Counted, WeakTarget {
    /// Class and prototype start as the given class record, or as the Object class.
    explicit _ddActionObject(ObjectKind kind = ObjectKind::Plain, _ddActionClass* objectClass = nullptr);
    ~_ddActionObject() override;

    /// Appends each object that the extended record holds a counted reference to, once per reference.
    virtual void listHeldObjects(std::vector<_ddActionObject*>& held) const;

    const ObjectKind kind;
    Ref<_ddActionObject> prototype;
    _ddActionHash properties;
    /// Looked up along the prototypes at first use, and kept when the prototype changes later.
    SetPropertyHook setPropertyHook = nullptr;
    GetPropertyHook getPropertyHook = nullptr;
    _ddActionClass* objectClass = nullptr;
    /// The scope object of the code that ran `new`. Variable lookup consults it after the object itself.
    Weak<_ddActionObject> creationScope;

protected:
    void destroy() noexcept override;

private:
    friend class ScriptHeap;

    // The list of live objects, and then the list of those that wait to be freed.
    _ddActionObject* nextInHeap_ = nullptr;
    _ddActionObject** slotInHeap_ = nullptr;  // The pointer that leads here; null for an object that is not listed.
    int32_t outsideHolders_ = 0;              // Worked out afresh by each collection.
};

struct ClassHooks {
    DestroyHook destroy = nullptr;
    SetPropertyHook setProperty = nullptr;
    GetPropertyHook getProperty = nullptr;
    CloneHook clone = nullptr;
};

/// A static object whose prototype is its superclass. It lives until the engine ends. Its hooks serve its instances;
/// its own properties, the members among them, are read and written by the default hooks.
struct _ddActionClass final : _ddActionObject {
    static constexpr ObjectKind kKind = ObjectKind::Class;
    _ddActionClass();

    ClassHooks hooks;
    /// As declared, whatever scripts have done to the prototype since.
    _ddActionClass* superclass = nullptr;
    /// The global that holds the record, to be cleared when it is freed.
    _ddActionClass** global = nullptr;
};

extern _ddActionClass* ddActionObjectClass;
extern _ddActionClass* ddActionClassClass;
extern _ddActionClass* ddActionFunctionClass;

/// The one checked cast: the object as the extended record T, or null when it is null or any other record.
template <class T>
T* instanceOf(_ddActionObject* object) noexcept {
    if (!object) return nullptr;
    // A document is the one record that extends another.
    const bool extends = T::kKind == ObjectKind::XmlNode && object->kind == ObjectKind::Xml;
    return object->kind == T::kKind || extends ? static_cast<T*>(object) : nullptr;
}

/// The object or function that a value holds, else null. Unlike ddActionValue_getObjectValue it wraps nothing.
inline _ddActionObject* heldObject(const _ddActionValue& value) noexcept {
    return value.isObject() || value.isFunction() ? static_cast<_ddActionObject*>(value.counted()) : nullptr;
}

template <class T>
T* instanceOf(const _ddActionValue& value) noexcept {
    return instanceOf<T>(heldObject(value));
}

/// Null for no object.
inline _ddActionValue dd_newActionValue_object(Ref<_ddActionObject> object) noexcept {
    if (!object) return {};
    return {ValueTag::Object, std::move(object)};
}

Ref<_ddActionObject> dd_newActionObject();
/// Makes an object as good as new: no properties, no cached hooks, no creation scope, and Object for its class.
void ddActionObject_init(_ddActionObject* object);
/// Makes an object let go of all that it holds, as the first half of freeing it. Its last release does the rest.
void dd_destroyActionObject(_ddActionObject* object) noexcept;

// For a reference that has to pass through a bare pointer. Any other is a Ref.
inline void ddActionObject_retain(_ddActionObject* object) noexcept {
    if (object) object->retain();
}
inline void ddActionObject_release(_ddActionObject* object) noexcept {
    if (object) object->release();
}

/// Sets the prototype as well. The kind of the record stays.
void ddActionObject_setClass(_ddActionObject* object, _ddActionClass* objectClass);
/// Whether the object or one of its prototypes is the class or was built by it. That says nothing of the record.
bool ddActionObject_isKindOfClass(const _ddActionObject* object, const _ddActionClass* objectClass);

/// A prototype that would close a cycle or pass the ceiling for chains is refused.
void ddActionObject_setPrototype(_ddActionObject* object, _ddActionObject* prototype);

void ddActionObject_cacheGetPropertyMethod(_ddActionObject* object);
void ddActionObject_cacheSetPropertyMethod(_ddActionObject* object);

/// Through the object's hooks. A null object reads as undefined and stores nothing. The caller keeps the object alive.
inline _ddActionValue ddActionObject_getProperty(_ddActionContext* context, _ddActionObject* object,
                                                 const ScriptText& name) {
    if (!object) return ddUndefValue;
    if (!object->getPropertyHook) [[unlikely]] {
        ddActionObject_cacheGetPropertyMethod(object);
        if (!object->getPropertyHook) return ddUndefValue;
    }
    return object->getPropertyHook(context, object, name);
}
inline void ddActionObject_setProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name,
                                       const _ddActionValue& value) {
    if (!object) return;
    if (!object->setPropertyHook) [[unlikely]] {
        ddActionObject_cacheSetPropertyMethod(object);
        if (!object->setPropertyHook) return;
    }
    object->setPropertyHook(context, object, name, value);
}
/// Straight into the table.
void ddActionObject_setProperty2(_ddActionObject* object, const ScriptText& name, const _ddActionValue& value);

_ddActionValue ddActionObject_getProperty_default(_ddActionContext* context, _ddActionObject* object,
                                                  const ScriptText& name);
void ddActionObject_setProperty_default(_ddActionContext* context, _ddActionObject* object, const ScriptText& name,
                                        const _ddActionValue& value);

/// The function that the name holds, read without a context; else null.
Ref<_ddActionFunction> ddActionObject_getFunctionNamed(_ddActionObject* object, const ScriptText& name);

void ddActionObject_copyProperties(_ddActionObject* destination, const _ddActionObject* source);
/// No deeper than the other: objects among the values are shared.
void ddActionObject_deepCopyProperties(_ddActionObject* destination, const _ddActionObject* source);
void ddActionObject_clearProperties(_ddActionObject* object);

struct NamedValue {
    ScriptText name;
    _ddActionValue value;
};
/// Every entry of the object's own table, hidden ones too, from the first bucket to the last.
std::vector<NamedValue> ddActionObject_getProperties(const _ddActionObject* object);

/// Through the clone hook of the object's own class. Null for no object, and beyond the ceiling for nested values.
_ddActionValue ddActionObject_clone(_ddActionObject* object);
/// A plain object with the source's properties and cached hooks, but not its prototype.
_ddActionValue ddActionObject_clone_default(_ddActionObject* object);

/// A row of a class's table of members.
struct NativeMethod {
    const char* name;
    NativeEntry entry;
    int declaredCount;
};

/// Adds a read-only, permanent, hidden member.
void ddActionObject_addNativeMethod(_ddActionObject* object, const ScriptText& name, NativeEntry entry,
                                    int declaredCount);
void addNativeMethods(_ddActionObject* object, std::span<const NativeMethod> methods);
/// Sets an ordinary property.
void ddActionObject_addExternMethod(_ddActionObject* object, const ScriptText& name, ExternEntry entry,
                                    int declaredCount);

/// A subclass of Object without hooks. It lives until dd_destroyActionClass or the engine's end.
_ddActionClass* dd_newActionClass();
/// Empties the record and clears the global. References to a static object are not counted, so some may be left: the
/// storage is not freed but kept for the next class.
void dd_destroyActionClass(_ddActionClass** global) noexcept;
void ddActionClass_setSuperclass(_ddActionClass* objectClass, _ddActionClass* superclass);
inline void ddActionClass_addNativeMethod(_ddActionClass* objectClass, const ScriptText& name, NativeEntry entry,
                                          int declaredCount) {
    ddActionObject_addNativeMethod(objectClass, name, entry, declaredCount);
}

/// Everything that makes a built-in class.
struct ClassDeclaration {
    /// Null for a class that scripts cannot construct.
    NativeEntry constructor = nullptr;
    int declaredCount = 0;
    ClassHooks hooks = {};
    std::span<const NativeMethod> methods = {};
    /// Members of the constructor itself.
    std::span<const NativeMethod> staticMethods = {};
};

/// Makes the class record, stores it in its global and answers the constructor that is linked to it, if it has one.
Ref<_ddActionFunction> declareClass(_ddActionClass*& global, const ClassDeclaration& declaration);
/// Declares a class without members and adds its constructor to the player's global object.
_ddActionClass* ddPlayer_addClass(_ddPlayer* player, const ScriptText& name, NativeEntry entry, int declaredCount);
