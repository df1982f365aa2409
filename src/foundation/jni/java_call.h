// The one way into Java. A call converts its arguments, deletes every reference that it makes and leaves no exception
// pending. When the thread is not attached, the method is missing or it throws, there is no answer, and every reading
// of that gives a fallback.
#pragma once

#include <jni.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "foundation/holders.h"
#include "foundation/jni/references.h"

/// One argument, of the type that the method's signature names at its place. A null `const char*` is a null string,
/// bytes are a new byte[], texts are a new String[], and a jobject is passed as it is.
using JavaArgument = std::variant<bool, jint, jlong, jdouble, jobject, const char*, std::string_view,
                                  std::span<const uint8_t>, std::span<const std::string>>;
using JavaArguments = std::initializer_list<JavaArgument>;

/// What a method returned. Read it as the type that its signature names.
class JavaAnswer {
public:
    JavaAnswer() = default;
    explicit JavaAnswer(jvalue primitive) noexcept : answered_(true), primitive_(primitive) {}
    explicit JavaAnswer(LocalRef<> object) noexcept : answered_(true), object_(std::move(object)) {}

    /// Whether the method ran and returned.
    bool answered() const noexcept { return answered_; }

    bool boolean() const noexcept { return answered_ && primitive_.z != JNI_FALSE; }
    int32_t integer(int32_t fallback = 0) const noexcept { return answered_ ? primitive_.i : fallback; }
    int64_t longInteger() const noexcept { return answered_ ? primitive_.j : 0; }
    double real() const noexcept { return answered_ ? primitive_.d : 0; }

    /// Null for a null and for an empty string.
    MallocText text() const;
    /// None for null only.
    std::optional<std::string> string() const;
    std::optional<std::vector<uint8_t>> bytes() const;

    template <class T = jobject>
    LocalRef<T> object() && noexcept {
        return {object_.env(), object_.detach()};
    }

private:
    bool answered_ = false;
    jvalue primitive_{};
    LocalRef<> object_;
};

/// Null when the class lacks the method.
jmethodID findMethod(JNIEnv* env, jclass type, const char* name, const char* signature) noexcept;

/// Calls a method that has been looked up already.
JavaAnswer invokeMethod(JNIEnv* env, jobject target, jmethodID method, const char* signature, JavaArguments arguments);

/// These look the method up on every call. A null target or class gives no answer.
JavaAnswer callMethod(JNIEnv* env, jobject target, const char* name, const char* signature,
                      JavaArguments arguments = {});
JavaAnswer callStaticMethod(JNIEnv* env, jclass type, const char* name, const char* signature,
                            JavaArguments arguments = {});
LocalRef<> newJavaObject(JNIEnv* env, jclass type, const char* signature, JavaArguments arguments = {});
