#include "foundation/jni/java_call.h"

#include <array>

#include "foundation/jni/java_text.h"

namespace {

/// The arguments of one call as JNI takes them, with the Java objects that were made for them.
class ArgumentFrame {
public:
    ArgumentFrame(JNIEnv* env, JavaArguments arguments) : env_(env), complete_(arguments.size() <= kCapacity) {
        for (const JavaArgument& argument : arguments) {
            if (!complete_) break;
            std::visit([this](auto value) { set(value); }, argument);
            ++count_;
        }
        if (!complete_) clearJavaException(env);
    }

    /// False when the VM had no memory for one of the objects.
    explicit operator bool() const noexcept { return complete_; }
    const jvalue* values() const noexcept { return values_.data(); }

private:
    static constexpr size_t kCapacity = 8;

    void set(bool value) { values_[count_].z = value ? JNI_TRUE : JNI_FALSE; }
    void set(jint value) { values_[count_].i = value; }
    void set(jlong value) { values_[count_].j = value; }
    void set(jdouble value) { values_[count_].d = value; }
    void set(jobject value) { values_[count_].l = value; }
    void set(const char* text) { text ? set(std::string_view(text)) : set(jobject{}); }
    void set(std::string_view text) { keep(newJavaString(env_, text)); }

    void set(std::span<const uint8_t> bytes) {
        const auto length = static_cast<jsize>(bytes.size());
        const auto array = keep(LocalRef<jbyteArray>(env_, env_->NewByteArray(length)));
        if (!array || bytes.empty()) return;
        env_->SetByteArrayRegion(array, 0, length, reinterpret_cast<const jbyte*>(bytes.data()));
    }

    void set(std::span<const std::string> texts) {
        const auto length = static_cast<jsize>(texts.size());
        const LocalRef<jclass> type(env_, env_->FindClass("java/lang/String"));
        const auto array =
            keep(LocalRef<jobjectArray>(env_, type ? env_->NewObjectArray(length, type.get(), nullptr) : nullptr));
        for (jsize i = 0; complete_ && i < length; ++i) {
            const LocalRef<jstring> text = newJavaString(env_, texts[static_cast<size_t>(i)]);
            complete_ = static_cast<bool>(text);
            env_->SetObjectArrayElement(array, i, text.get());
        }
    }

    template <class T>
    T keep(LocalRef<T> made) {
        const T object = made.get();
        complete_ = object != nullptr;
        set(jobject{object});
        made_[count_] = std::move(made);
        return object;
    }

    JNIEnv* env_;
    bool complete_;
    size_t count_ = 0;
    std::array<jvalue, kCapacity> values_{};
    std::array<LocalRef<>, kCapacity> made_;
};

/// JNI has one function for each kind of result, in a family for objects and another for classes.
template <class Target>
struct CallFamily {
    template <class Result>
    using Call = Result (JNIEnv::*)(Target, jmethodID, const jvalue*);

    Call<void> toVoid;
    Call<jboolean> toBoolean;
    Call<jint> toInt;
    Call<jlong> toLong;
    Call<jdouble> toDouble;
    Call<jobject> toObject;
};

constexpr CallFamily<jobject> kInstanceCalls{&JNIEnv::CallVoidMethodA,   &JNIEnv::CallBooleanMethodA,
                                             &JNIEnv::CallIntMethodA,    &JNIEnv::CallLongMethodA,
                                             &JNIEnv::CallDoubleMethodA, &JNIEnv::CallObjectMethodA};
constexpr CallFamily<jclass> kStaticCalls{&JNIEnv::CallStaticVoidMethodA,   &JNIEnv::CallStaticBooleanMethodA,
                                          &JNIEnv::CallStaticIntMethodA,    &JNIEnv::CallStaticLongMethodA,
                                          &JNIEnv::CallStaticDoubleMethodA, &JNIEnv::CallStaticObjectMethodA};

template <class Target>
JavaAnswer invoke(const CallFamily<Target>& calls, JNIEnv* env, Target target, jmethodID method,
                  std::string_view signature, JavaArguments arguments) {
    if (!env || !target || !method) return {};
    const ArgumentFrame frame(env, arguments);
    if (!frame) return {};

    const auto call = [&](auto function) { return (env->*function)(target, method, frame.values()); };
    jvalue primitive{};
    jobject object = nullptr;
    switch (signature[signature.find(')') + 1]) {
        case 'V': call(calls.toVoid); break;
        case 'Z': primitive.z = call(calls.toBoolean); break;
        case 'I': primitive.i = call(calls.toInt); break;
        case 'J': primitive.j = call(calls.toLong); break;
        case 'D': primitive.d = call(calls.toDouble); break;
        case 'L':
        case '[': object = call(calls.toObject); break;
        default: return {};
    }
    // What a method that threw seems to have returned is no reference.
    if (clearJavaException(env)) return {};
    return object ? JavaAnswer(LocalRef<>(env, object)) : JavaAnswer(primitive);
}

}  // namespace

MallocText JavaAnswer::text() const { return CnvJstringToChar(object_.env(), static_cast<jstring>(object_.get())); }

std::optional<std::string> JavaAnswer::string() const {
    return textOfJavaString(object_.env(), static_cast<jstring>(object_.get()));
}

std::optional<std::vector<uint8_t>> JavaAnswer::bytes() const {
    if (!object_) return std::nullopt;
    const auto array = static_cast<jbyteArray>(object_.get());
    const jsize length = object_.env()->GetArrayLength(array);
    std::vector<uint8_t> copy(static_cast<size_t>(length));
    if (length > 0) object_.env()->GetByteArrayRegion(array, 0, length, reinterpret_cast<jbyte*>(copy.data()));
    return copy;
}

jmethodID findMethod(JNIEnv* env, jclass type, const char* name, const char* signature) noexcept {
    if (!env || !type) return nullptr;
    const jmethodID method = env->GetMethodID(type, name, signature);
    return clearJavaException(env) ? nullptr : method;
}

JavaAnswer invokeMethod(JNIEnv* env, jobject target, jmethodID method, const char* signature, JavaArguments arguments) {
    return invoke(kInstanceCalls, env, target, method, signature, arguments);
}

JavaAnswer callMethod(JNIEnv* env, jobject target, const char* name, const char* signature, JavaArguments arguments) {
    if (!env || !target) return {};
    const jmethodID method = findMethod(env, LocalRef<jclass>(env, env->GetObjectClass(target)).get(), name, signature);
    return invokeMethod(env, target, method, signature, arguments);
}

JavaAnswer callStaticMethod(JNIEnv* env, jclass type, const char* name, const char* signature,
                            JavaArguments arguments) {
    if (!env || !type) return {};
    const jmethodID method = env->GetStaticMethodID(type, name, signature);
    if (clearJavaException(env)) return {};
    return invoke(kStaticCalls, env, type, method, signature, arguments);
}

LocalRef<> newJavaObject(JNIEnv* env, jclass type, const char* signature, JavaArguments arguments) {
    const jmethodID constructor = findMethod(env, type, "<init>", signature);
    if (!constructor) return {};
    const ArgumentFrame frame(env, arguments);
    if (!frame) return {};
    jobject object = env->NewObjectA(type, constructor, frame.values());
    return {env, clearJavaException(env) ? nullptr : object};
}
