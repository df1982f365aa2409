#include "foundation/jni/java_env.h"

#include "foundation/jni/references.h"

JNIEnv* GetJavaEnv() noexcept {
    JavaVM* vm = cached_jvm;
    void* env = nullptr;
    return vm && vm->GetEnv(&env, JNI_VERSION_1_4) == JNI_OK ? static_cast<JNIEnv*>(env) : nullptr;
}

bool clearJavaException(JNIEnv* env) noexcept {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

JavaAttachment::JavaAttachment(const char* threadName) noexcept : env_(GetJavaEnv()) {
    JavaVM* vm = cached_jvm;
    if (env_ || !vm) return;
    JavaVMAttachArgs arguments{JNI_VERSION_1_4, const_cast<char*>(threadName), nullptr};
    void* env = nullptr;
    if (vm->AttachCurrentThreadAsDaemon(&env, &arguments) != JNI_OK) return;
    env_ = static_cast<JNIEnv*>(env);
    attachedTo_ = vm;
}

JavaAttachment::~JavaAttachment() {
    if (attachedTo_) attachedTo_->DetachCurrentThread();
}

int jniRegisterNativeMethods(JNIEnv* env, const char* className, std::span<const JNINativeMethod> methods) {
    const LocalRef<jclass> type(env, env->FindClass(className));
    const bool registered =
        type && env->RegisterNatives(type.get(), methods.data(), static_cast<jint>(methods.size())) == JNI_OK;
    clearJavaException(env);
    return registered ? 0 : -1;
}
