// Holders for JNI references. The draw thread never returns to Java while it plays, so the VM never frees its local
// references: each one lives in a LocalRef.
#pragma once

#include <jni.h>

#include <concepts>
#include <utility>

#include "foundation/jni/java_env.h"

/// Owns a local reference, or null, on the thread that made it.
template <class T = jobject>
class LocalRef {
public:
    LocalRef() = default;
    /// Adopts `reference`, which the caller knows to be a T.
    LocalRef(JNIEnv* env, jobject reference) noexcept : env_(env), reference_(static_cast<T>(reference)) {}
    LocalRef(LocalRef&& other) noexcept : env_(other.env_), reference_(other.detach()) {}
    template <std::convertible_to<T> Narrower>
    LocalRef(LocalRef<Narrower>&& other) noexcept : env_(other.env()), reference_(other.detach()) {}
    ~LocalRef() {
        if (reference_) env_->DeleteLocalRef(reference_);
    }

    LocalRef& operator=(LocalRef other) noexcept {
        std::swap(env_, other.env_);
        std::swap(reference_, other.reference_);
        return *this;
    }

    T get() const noexcept { return reference_; }
    JNIEnv* env() const noexcept { return env_; }
    explicit operator bool() const noexcept { return reference_ != nullptr; }

    /// Gives the reference up, as a native does with its result.
    [[nodiscard]] T detach() noexcept { return std::exchange(reference_, nullptr); }

private:
    JNIEnv* env_ = nullptr;
    T reference_ = nullptr;
};

/// Owns a global reference, or null. It may be dropped on any thread, but never by a static destructor, when the VM
/// may be gone.
template <class T = jobject>
class GlobalRef {
public:
    GlobalRef() = default;
    /// Makes a reference of its own to `object`.
    GlobalRef(JNIEnv* env, T object) noexcept
        : reference_(object ? static_cast<T>(env->NewGlobalRef(object)) : nullptr) {}
    GlobalRef(GlobalRef&& other) noexcept : reference_(std::exchange(other.reference_, nullptr)) {}
    ~GlobalRef() {
        if (!reference_) return;
        const JavaAttachment attachment;
        if (attachment.env()) attachment.env()->DeleteGlobalRef(reference_);
    }

    GlobalRef& operator=(GlobalRef other) noexcept {
        std::swap(reference_, other.reference_);
        return *this;
    }

    T get() const noexcept { return reference_; }
    explicit operator bool() const noexcept { return reference_ != nullptr; }

private:
    T reference_ = nullptr;
};
