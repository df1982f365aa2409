// Everything that the engine asks of the host is a method of one Java object, the facade. It is fetched once, and its
// method ids are kept. From any attached thread; no lock of ours is held while the host runs a method.
#pragma once

#include <jni.h>

#include "foundation/jni/java_call.h"
#include "foundation/jni/references.h"

inline constexpr char kFacadeClass[] = "com/quillby/jni/C2JavaFacade";

JavaAnswer callFacadeMethod(const char* name, const char* signature, JavaArguments arguments);

/// Calls the facade and waits for it: `callHost("existFile", "(Ljava/lang/String;)Z", path).boolean()`.
template <class... Arguments>
JavaAnswer callHost(const char* name, const char* signature, const Arguments&... arguments) {
    return callFacadeMethod(name, signature, {JavaArgument(arguments)...});
}

/// Calls a method without arguments or result. True when it ran.
bool CallVoidMethod(const char* name);

/// The facade, which stays ours, and one of its methods. False when either is missing.
bool findFacadeMethod(JNIEnv* env, const char* name, const char* signature, jobject& facade, jmethodID& method);

/// The thread's environment, the facade's class and the facade, which stays ours. False when one of them is missing.
bool GetC2JavaInstance(JNIEnv*& env, LocalRef<jclass>& type, jobject& facade);
bool GetC2JavaInstanceWithJNI(JNIEnv* env, LocalRef<jclass>& type, jobject& facade);
bool GetC2JavaClass(JNIEnv*& env, LocalRef<jclass>& type);

/// Null when there is no such class. On a thread that we started the VM does not see the host's classes, so one that
/// is needed there is registered while the library loads.
LocalRef<jclass> FindClass(JNIEnv* env, const char* name);

/// Register a class by an instance of it: the one that its static getInstance gives, or a new one. When a step fails,
/// nothing is registered.
void RegisterClassHelperWithGetInstance(JNIEnv* env, const char* className);
void RegisterClassHelper(JNIEnv* env, const char* className);

/// Drops the registered instances, the facade and its method ids, when the library is unloaded.
void releaseClassHelpers();
