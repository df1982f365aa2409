// The set of live script objects. Counting frees most of them, through a work list so that a long chain does not
// recurse; those that only hold each other are found by trial deletion. The set is touched only under the engine lock.
#pragma once

#include <cstddef>
#include <vector>

#include "action/value.h"

/// While one lives, objects made on this thread stay out of the set, so the thread needs no lock to build and drop
/// them. They are adopted before a script sees them.
class DetachedObjects {
public:
    DetachedObjects() noexcept;
    ~DetachedObjects();
    DetachedObjects(const DetachedObjects&) = delete;
    DetachedObjects& operator=(const DetachedObjects&) = delete;
};

/// Takes every detached object that the value leads to into the set. Under the engine lock.
void adopt(const _ddActionValue& value);

/// Frees the objects that nothing but each other holds. Whatever is held through a Ref, a value or a context is safe.
void collectCycles() noexcept;
/// The same once the set has grown well beyond what the last collection left; else it does nothing. For between frames.
void collectCyclesIfGrown() noexcept;

/// For the engine's end: every object lets go of all that it holds, and the class records are retired. An object
/// that is still held from outside is left as an empty shell, which is safe to read and to release.
void dissolveAllObjects() noexcept;

size_t liveObjectCount() noexcept;

/// The heap's side of an object's life, for the object model itself.
class ScriptHeap {
public:
    static void enlist(_ddActionObject* object) noexcept;
    static void delist(_ddActionObject* object) noexcept;
    static bool isListed(const _ddActionObject* object) noexcept;
    /// Frees an object that nothing holds, and then whatever only it held.
    static void free(_ddActionObject* object) noexcept;

    static std::vector<Ref<_ddActionObject>> all();
    /// The objects that no holder outside the set leads to.
    static std::vector<Ref<_ddActionObject>> unreachable();
};
