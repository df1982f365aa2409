/*
 * Implements property access, prototype links, cloning and teardown for script objects. Access
 * goes through a hook cached on the object; the default hooks try the object's own table first and
 * leave known names, prototypes and new entries to lookUp and store. A prototype with another hook
 * is asked through that hook, which may re-enter the lookup, so the hops are counted per thread
 * across nested calls. Long walks are charged to ScriptTurn, and limits::kTreeDepth bounds them.
 */
#include "action/object.h"

#include "action/classes/movie_clip_class.h"
#include "action/context.h"
#include "action/function.h"
#include "action/script_heap.h"
#include "action/script_turn.h"
#include "foundation/limits.h"
#include "player/player.h"

namespace {

/// Prototypes that a walk may pass without paying for them.
constexpr int kFreeHops = 4;

/// Prototypes that the lookups under way on this thread have passed. A chain can be lengthened at its far end, where
/// ddActionObject_setPrototype does not see who inherits, so every walk keeps to the ceiling itself.
constinit thread_local int hopsTaken = 0;

/// The first of the object and its prototypes that `matches`.
template <class Object, class Matches>
Object* findInChain(Object* object, Matches matches) {
    for (int hops = 0; object && hops <= limits::kTreeDepth; ++hops, object = object->prototype.get()) {
        if (matches(object)) return object;
    }
    return nullptr;
}

// The search starts at the object itself and takes the nearest class record that supplies this
// hook, so a subclass overrides its superclass. Null when no record in the chain has one.
template <class Hook>
Hook findHook(_ddActionObject* object, Hook ClassHooks::*hook) {
    auto* supplier = instanceOf<_ddActionClass>(findInChain(object, [hook](_ddActionObject* link) {
        const auto* record = instanceOf<_ddActionClass>(link);
        return record && record->hooks.*hook;
    }));
    return supplier ? supplier->hooks.*hook : nullptr;
}

// May still be null after the search. lookUp then takes the askPrototype branch, which reads as
// undefined.
GetPropertyHook getHookOf(_ddActionObject* object) {
    if (!object->getPropertyHook) ddActionObject_cacheGetPropertyMethod(object);
    return object->getPropertyHook;
}

_ddActionValue rootValue(const _ddPlayer* player) {
    const _ddActionMovieClip* clip = player ? ddPlayer_getRootClip(player) : nullptr;
    return dd_newActionValue_object(clip ? clip->root.get() : nullptr);
}

/// What every object answers a script before its table is asked; undefined for an ordinary name.
_ddActionValue answerKnownName(const _ddActionContext& context, _ddActionObject* object, KnownName name) {
    const _ddPlayer* player = context.player;
    switch (name) {
        case KnownName::This:
            // In a With block the scope object is the block's subject, so `this` is taken from the
            // context outside it.
            if (context.flags.has(ContextFlag::With) && context.next)
                return dd_newActionValue_object(context.next->scope);
            return dd_newActionValue_object(object);
        case KnownName::Env: return player ? dd_newActionValue_object(player->envObject) : ddNullValue;
        case KnownName::Root: return rootValue(player);
        case KnownName::Global: return player ? dd_newActionValue_object(player->globalObject) : ddNullValue;
        case KnownName::Proto: return dd_newActionValue_object(object->prototype);
        // The sort options are separate bits, so a script can combine them: case-insensitive and
        // numeric give 1 + 16 = 17.
        case KnownName::CaseInsensitive: return dd_newActionValue_int(1);
        case KnownName::Descending: return dd_newActionValue_int(2);
        case KnownName::UniqueSort: return dd_newActionValue_int(4);
        case KnownName::ReturnIndexedArray: return dd_newActionValue_int(8);
        case KnownName::Numeric: return dd_newActionValue_int(16);
        default: return ddUndefValue;
    }
}

/// Asks a prototype that has a hook of its own, which may well come back here for the next one.
_ddActionValue askPrototype(_ddActionContext* context, _ddActionObject* prototype, const ScriptText& name, int hops) {
    // `hops` is what the calling walk has passed, and hopsTaken what the walks around it have. If
    // those took 3 and this one 2, the nested lookup starts with 5 on the count.
    if (hopsTaken + hops > limits::kTreeDepth) return ddUndefValue;
    // The destructor gives the hops back on every way out, so the count is zero again once the
    // outermost lookup ends.
    struct Hops {
        explicit Hops(int count) : count(count) { hopsTaken += count; }
        ~Hops() { hopsTaken -= count; }
        int count;
    } const taken(hops);
    ScriptTurn::charge(1);
    return ddActionObject_getProperty(context, prototype, name);
}

// These two are the default hooks in full. They stay out of line, so that the common case saves no registers.

[[gnu::noinline]] _ddActionValue lookUp(_ddActionContext* context, _ddActionObject* object, const ScriptText& name) {
    // Reads by the engine have no context and see only stored properties, never the built-in
    // answers.
    if (context && name.knownName() != KnownName::None) {
        _ddActionValue answer = answerKnownName(*context, object, name.knownName());
        if (!answer.isUndefined()) return answer;
    }
    for (int hops = 1;; ++hops) {
        // A stored undefined counts as absent.
        const _ddActionHashEntry* entry = ddActionHash_findEntry(&object->properties, name);
        if (entry && !entry->value.isUndefined()) return entry->value;

        object = object->prototype.get();
        if (!object || hops > limits::kTreeDepth) return ddUndefValue;
        // The first four prototypes are free and the fifth is the first to cost a step. A refusal
        // is not acted on here; the ceiling ends the walk.
        if (hops > kFreeHops) ScriptTurn::charge(1);
        // Prototypes with the default hook are handled by this loop without recursion. Any other
        // hook takes over the rest of the chain and sees the prototype, not the original object,
        // as its object.
        if (getHookOf(object) != ddActionObject_getProperty_default) return askPrototype(context, object, name, hops);
    }
}

[[gnu::noinline]] void store(_ddActionObject* object, const ScriptText& name, const _ddActionValue& value) {
    // Assigning this name relinks the object instead of adding an entry. A value that gives no
    // object clears the prototype.
    if (name.knownName() == KnownName::Proto) {
        ddActionObject_setPrototype(object, ddActionValue_getObjectValue(value).get());
    } else {
        ddActionHash_setValue(&object->properties, name, value);
    }
}

}  // namespace

_ddActionObject::_ddActionObject(ObjectKind kind, _ddActionClass* objectClass)
    : kind(kind), objectClass(objectClass ? objectClass : ddActionObjectClass) {
    prototype = this->objectClass;
    ScriptHeap::enlist(this);
    ScriptTurn::charge(ScriptTurn::kStepsPerObject);
}

_ddActionObject::~_ddActionObject() { ScriptHeap::delist(this); }

// The base record has no extended part. The prototype and the property table are not reported
// here.
void _ddActionObject::listHeldObjects(std::vector<_ddActionObject*>&) const {}

// The heap, not the reference count, decides how the storage is released.
void _ddActionObject::destroy() noexcept { ScriptHeap::free(this); }

Ref<_ddActionObject> dd_newActionObject() { return makeRef<_ddActionObject>(); }

void ddActionObject_init(_ddActionObject* object) {
    ddActionObject_clearProperties(object);
    ddActionObject_setClass(object, ddActionObjectClass);
    object->setPropertyHook = nullptr;
    object->getPropertyHook = nullptr;
    object->creationScope = nullptr;
}

void dd_destroyActionObject(_ddActionObject* object) noexcept {
    // Follows the declared superclasses, not the prototypes, so a script that relinks prototypes
    // cannot change which hook runs. Only the nearest hook is called; it has to deal with whatever
    // its superclasses hold.
    const _ddActionClass* record = object->objectClass;
    while (record && !record->hooks.destroy) record = record->superclass;
    if (record) record->hooks.destroy(object);
    ddActionHash_clear(&object->properties);
    object->prototype = nullptr;
}

void ddActionObject_setClass(_ddActionObject* object, _ddActionClass* objectClass) {
    object->objectClass = objectClass;
    ddActionObject_setPrototype(object, objectClass);
}

bool ddActionObject_isKindOfClass(const _ddActionObject* object, const _ddActionClass* objectClass) {
    return findInChain(object, [objectClass](const _ddActionObject* link) {
        // The first test finds the class record itself in the chain, the second an object that was
        // built by it.
        return link == objectClass || link->objectClass == objectClass;
    });
}

// Walks up from the new prototype before linking. If a already inherits from b, making a the
// prototype of b meets b on the way and leaves the old link in place. Null skips the walk and
// clears the link.
void ddActionObject_setPrototype(_ddActionObject* object, _ddActionObject* prototype) {
    int length = 0;
    for (const _ddActionObject* link = prototype; link; link = link->prototype.get()) {
        if (length > kFreeHops) ScriptTurn::charge(1);
        if (link == object || ++length > limits::kTreeDepth) return;
    }
    object->prototype = prototype;
}

void ddActionObject_cacheGetPropertyMethod(_ddActionObject* object) {
    // A class record's hooks are meant for its instances. findHook would start at the record and
    // find those very hooks, so classes get the default directly.
    object->getPropertyHook = object->kind == ObjectKind::Class ? ddActionObject_getProperty_default
                                                                : findHook(object, &ClassHooks::getProperty);
}

void ddActionObject_cacheSetPropertyMethod(_ddActionObject* object) {
    object->setPropertyHook = object->kind == ObjectKind::Class ? ddActionObject_setProperty_default
                                                                : findHook(object, &ClassHooks::setProperty);
}

void ddActionObject_setProperty2(_ddActionObject* object, const ScriptText& name, const _ddActionValue& value) {
    // No hook and no known name is considered: even the name that store treats as the prototype
    // link becomes an ordinary entry.
    if (object) ddActionHash_setValue(&object->properties, name, value);
}

_ddActionValue ddActionObject_getProperty_default(_ddActionContext* context, _ddActionObject* object,
                                                  const ScriptText& name) {
    if (!object) return ddUndefValue;
    const _ddActionHashEntry* entry = ddActionHash_peekEntry(&object->properties, name);
    if (entry && !entry->value.isUndefined()) return entry->value;
    // lookUp begins again at the same object, so nothing is lost when the quick look finds no
    // usable entry.
    return lookUp(context, object, name);
}

void ddActionObject_setProperty_default(_ddActionContext*, _ddActionObject* object, const ScriptText& name,
                                        const _ddActionValue& value) {
    if (!object) return;
    _ddActionHashEntry* entry = ddActionHash_peekEntry(&object->properties, name);
    // New names and read-only entries take the slow path through the table's own setter. Only the
    // object's own table is consulted, so a write shadows an inherited property and leaves the
    // prototype's untouched.
    if (!entry || entry->flags.has(PropertyFlag::ReadOnly)) return store(object, name, value);
    entry->value = value;
}

Ref<_ddActionFunction> ddActionObject_getFunctionNamed(_ddActionObject* object, const ScriptText& name) {
    return ddActionValue_getFunctionValue(ddActionObject_getProperty(nullptr, object, name));
}

void ddActionObject_copyProperties(_ddActionObject* destination, const _ddActionObject* source) {
    ddActionHash_copyValues(&destination->properties, &source->properties);
}

void ddActionObject_deepCopyProperties(_ddActionObject* destination, const _ddActionObject* source) {
    ddActionObject_copyProperties(destination, source);
}

void ddActionObject_clearProperties(_ddActionObject* object) { ddActionHash_clear(&object->properties); }

std::vector<NamedValue> ddActionObject_getProperties(const _ddActionObject* object) {
    std::vector<NamedValue> all;
    // The whole table is paid for before it is copied; a refusal gives an empty list. The copies
    // let a caller change the object while going through the result.
    if (!ScriptTurn::charge(object->properties.entryCount)) return all;
    all.reserve(object->properties.entryCount);
    ddActionHash_forEach(&object->properties, [&all](const _ddActionHashEntry& entry) {
        all.push_back({entry.name, entry.value});
    });
    return all;
}

_ddActionValue ddActionObject_clone(_ddActionObject* object) {
    // Has to stay in scope while the hook runs, because a hook that clones nested values comes
    // back here and each round must count as one level deeper.
    const NativeLevel level;
    if (!object || !level || ScriptTurn::exhausted()) return ddNullValue;
    const CloneHook hook = object->objectClass ? object->objectClass->hooks.clone : nullptr;
    return hook ? hook(object) : ddActionObject_clone_default(object);
}

_ddActionValue ddActionObject_clone_default(_ddActionObject* object) {
    if (!object) return ddNullValue;
    Ref<_ddActionObject> clone = dd_newActionObject();
    // The clone's prototype is Object, so it could not find the source's hooks by itself.
    clone->setPropertyHook = object->setPropertyHook;
    clone->getPropertyHook = object->getPropertyHook;
    ddActionObject_deepCopyProperties(clone.get(), object);
    return dd_newActionValue_object(std::move(clone));
}
