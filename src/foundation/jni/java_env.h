// The Java VM, and each thread's way into it.
#pragma once

#include <jni.h>

#include <atomic>
#include <span>

/// Kept when the library is loaded. Without it, everything that would reach the host answers its fallback.
inline std::atomic<JavaVM*> cached_jvm = nullptr;

/// Null on a thread that is not attached. It never attaches one.
JNIEnv* GetJavaEnv() noexcept;

/// Clears a pending Java exception, and tells whether there was one.
bool clearJavaException(JNIEnv* env) noexcept;

/// Attaches the calling thread for the length of a scope, unless it is attached already or there is no VM. It joins as
/// a daemon, so it never keeps the VM from ending.
class JavaAttachment {
public:
    explicit JavaAttachment(const char* threadName = nullptr) noexcept;
    ~JavaAttachment();
    JavaAttachment(const JavaAttachment&) = delete;
    JavaAttachment& operator=(const JavaAttachment&) = delete;

    JNIEnv* env() const noexcept { return env_; }

private:
    JNIEnv* env_;
    JavaVM* attachedTo_ = nullptr;
};

/// 0, or -1 when the class is absent or refuses a method.
int jniRegisterNativeMethods(JNIEnv* env, const char* className, std::span<const JNINativeMethod> methods);
