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
};

struct ClassHooks {
    DestroyHook destroy = nullptr;
    SetPropertyHook setProperty = nullptr;
    GetPropertyHook getProperty = nullptr;
    CloneHook clone = nullptr;
};

/// A static object whose prototype is its superclass. It lives until the engine ends.
struct _ddActionClass final : _ddActionObject {
    static constexpr ObjectKind kKind = ObjectKind::Class;
    _ddActionClass();

    ClassHooks hooks;
};

extern _ddActionClass* ddActionObjectClass;
extern _ddActionClass* ddActionClassClass;
extern _ddActionClass* ddActionFunctionClass;

/// The one checked cast: the object as the extended record T, or null when it is null or any other record.
template <class T>
T* instanceOf(_ddActionObject* object) noexcept {
    return object && object->kind == T::kKind ? static_cast<T*>(object) : nullptr;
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
    return object ? _ddActionValue(ValueTag::Object, std::move(object)) : _ddActionValue();
}

Ref<_ddActionObject> dd_newActionObject();

/// A prototype that would close a cycle or pass the ceiling for chains is refused.
void ddActionObject_setPrototype(_ddActionObject* object, _ddActionObject* prototype);

/// Through the object's hooks. A null object reads as undefined and stores nothing. The caller keeps the object alive.
_ddActionValue ddActionObject_getProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name);
void ddActionObject_setProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name,
                                const _ddActionValue& value);
/// Straight into the table.
void ddActionObject_setProperty2(_ddActionObject* object, const ScriptText& name, const _ddActionValue& value);

_ddActionValue ddActionObject_getProperty_default(_ddActionContext* context, _ddActionObject* object,
                                                  const ScriptText& name);
void ddActionObject_setProperty_default(_ddActionContext* context, _ddActionObject* object, const ScriptText& name,
                                        const _ddActionValue& value);

void ddActionObject_copyProperties(_ddActionObject* destination, const _ddActionObject* source);
void ddActionObject_clearProperties(_ddActionObject* object);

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
