// A native is a plain function of the environment and the Java arguments. Its row wraps it, so that it serves a static
// and an instance method alike and no exception crosses into the virtual machine.
#pragma once

#include <jni.h>

#include <type_traits>

#include "foundation/guarded.h"

template <auto native, int failure>
struct GuardedNative;

template <class Result, class... Arguments, Result (*native)(JNIEnv*, Arguments...), int failure>
struct GuardedNative<native, failure> {
    static Result JNICALL entry(JNIEnv* env, jobject, Arguments... arguments) noexcept {
        if constexpr (std::is_void_v<Result>) {
            runGuarded([&] { native(env, arguments...); });
        } else {
            Result result{};
            if constexpr (failure != 0) result = failure;
            runGuarded([&] { result = native(env, arguments...); });
            return result;
        }
    }
};

/// When memory runs out, the native answers `failure`, or false or null.
template <auto native, int failure = 0>
JNINativeMethod nativeRow(const char* name, const char* signature) noexcept {
    return {const_cast<char*>(name), const_cast<char*>(signature),
            reinterpret_cast<void*>(&GuardedNative<native, failure>::entry)};
}
