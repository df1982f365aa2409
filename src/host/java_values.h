// Script values as the host's value objects, and back. A conversion is paid for from the script turn and shares its
// nesting ceiling, so it ends for values that contain themselves or share their parts: what lies too deep becomes null,
// and once the turn is used up the containers end early.
#pragma once

#include <jni.h>

#include <vector>

#include "action/value.h"
#include "foundation/jni/references.h"

/// The threads that we start cannot find the host's classes, so they are kept while the library is loaded. Values of a
/// class that the host lacks convert to a null reference.
void loadValueClasses(JNIEnv* env);
void releaseValueClasses();

/// A null reference for a function and for a text-field reference. Under the engine lock.
LocalRef<> ddActionValue2JavaObject(JNIEnv* env, const _ddActionValue& value);

/// Null for a null reference and for an unknown type. Under the engine lock.
_ddActionValue ddActionValue2CObject(JNIEnv* env, jobject object);

/// The elements of a DDAction[], which may be null, as detached values. It needs a pinned engine but not its lock.
std::vector<_ddActionValue> detachedValuesOf(JNIEnv* env, jobjectArray objects);
