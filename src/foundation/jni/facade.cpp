#include "foundation/jni/facade.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "foundation/PetThread/critical_section.h"
#include "foundation/hashtable.h"
#include "foundation/immortal.h"

namespace {

struct JClassHelper {
    GlobalRef<> instance;
};

struct HostClasses {
    CriticalSection crit;
    CSyHashtable<char, JClassHelper> gJClassHelperMap{true};
    /// By name followed by signature.
    std::unordered_map<std::string, jmethodID> facadeMethods;
};

HostClasses& hostClasses() {
    static Immortal<HostClasses> classes;
    return *classes;
}

jobject registeredInstance(const char* className) {
    const CritScope lock(hostClasses().crit);
    const JClassHelper* helper = hostClasses().gJClassHelperMap.Get(className);
    return helper ? helper->instance.get() : nullptr;
}

// The first instance of a class stays, since other threads may be using it.
void registerInstance(const char* className, const LocalRef<>& instance) {
    const CritScope lock(hostClasses().crit);
    if (!instance || registeredInstance(className)) return;
    auto helper = std::make_unique<JClassHelper>();
    helper->instance = {instance.env(), instance.get()};
    // The table owns what it takes; it refuses a null name.
    if (hostClasses().gJClassHelperMap.Put(className, helper.get()) == 0) static_cast<void>(helper.release());
}

// The lock is held while the host is asked, so it is asked once however many threads come at the start.
jobject facadeInstance(JNIEnv* env) {
    if (!env) return nullptr;
    const CritScope lock(hostClasses().crit);
    if (jobject facade = registeredInstance(kFacadeClass)) return facade;
    RegisterClassHelperWithGetInstance(env, kFacadeClass);
    return registeredInstance(kFacadeClass);
}

}  // namespace

LocalRef<jclass> FindClass(JNIEnv* env, const char* name) {
    if (!env) return {};
    if (jobject instance = registeredInstance(name)) return {env, env->GetObjectClass(instance)};
    jclass type = env->FindClass(name);
    return {env, clearJavaException(env) ? nullptr : type};
}

void RegisterClassHelperWithGetInstance(JNIEnv* env, const char* className) {
    const LocalRef<jclass> type = FindClass(env, className);
    registerInstance(className,
                     callStaticMethod(env, type.get(), "getInstance", "()Lcom/quillby/jni/C2JavaFacade;").object());
}

void RegisterClassHelper(JNIEnv* env, const char* className) {
    registerInstance(className, newJavaObject(env, FindClass(env, className).get(), "()V"));
}

void releaseClassHelpers() {
    const CritScope lock(hostClasses().crit);
    hostClasses().facadeMethods.clear();
    hostClasses().gJClassHelperMap.Clear();
}

bool GetC2JavaClass(JNIEnv*& env, LocalRef<jclass>& type) {
    env = GetJavaEnv();
    type = FindClass(env, kFacadeClass);
    return static_cast<bool>(type);
}

bool GetC2JavaInstanceWithJNI(JNIEnv* env, LocalRef<jclass>& type, jobject& facade) {
    facade = facadeInstance(env);
    type = {env, facade ? env->GetObjectClass(facade) : nullptr};
    return static_cast<bool>(type);
}

bool GetC2JavaInstance(JNIEnv*& env, LocalRef<jclass>& type, jobject& facade) {
    env = GetJavaEnv();
    return GetC2JavaInstanceWithJNI(env, type, facade);
}

bool findFacadeMethod(JNIEnv* env, const char* name, const char* signature, jobject& facade, jmethodID& method) {
    const CritScope lock(hostClasses().crit);
    method = nullptr;
    facade = facadeInstance(env);
    if (!facade) return false;

    auto& methods = hostClasses().facadeMethods;
    const std::string key = std::string(name) + signature;
    if (const auto known = methods.find(key); known != methods.end()) {
        method = known->second;
    } else {
        method = findMethod(env, FindClass(env, kFacadeClass).get(), name, signature);
        if (method) methods.emplace(key, method);
    }
    return method != nullptr;
}

JavaAnswer callFacadeMethod(const char* name, const char* signature, JavaArguments arguments) {
    JNIEnv* env = GetJavaEnv();
    jobject facade = nullptr;
    jmethodID method = nullptr;
    if (!findFacadeMethod(env, name, signature, facade, method)) return {};
    return invokeMethod(env, facade, method, signature, arguments);
}

bool CallVoidMethod(const char* name) { return callHost(name, "()V").answered(); }
