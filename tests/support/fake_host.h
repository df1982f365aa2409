// The Java host, in C++: a JavaVM and its JNIEnvs, the facade, and the value classes that scripts exchange with it.
//
//     FakeHost host;
//     host.setFile("pet.swf", movie);
//     host.answer("getValueByKey", "blue");
//     JNI_OnLoad(host.vm(), nullptr);
//     host.callNative("load", "pet.swf", 480, 800, 0, 0).integer();
//     host.waitFor("drawNow");
//
// It is as strict as a checking VM: a dead or foreign reference, a call with an exception pending, an argument or
// result of the wrong type and a function that it does not offer end the process with a message. One host exists at a
// time; any thread may use it.
#pragma once

#include <jni.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "support/java_value.h"

struct HostCall {
    std::string method;
    std::string signature;
    std::vector<JavaValue> arguments;
    /// The object that was called; null for a static method.
    JavaValue self;

    /// `showToast("hello", 1, 2, null)`
    std::string describe() const { return method + '(' + describeAll(arguments) + ')'; }
};

/// Thrown by a handler to have its method throw in Java.
struct JavaException {};

/// One of the host's value objects: `hostValue("IntegerAction", {7})`. An ActionArray takes its elements, an ActionMap
/// its keys and values by turns.
JavaValue hostValue(std::string_view className, std::vector<JavaValue> arguments = {});

struct FakeVm;

class FakeHost {
public:
    /// Runs on the calling thread, with no lock held; it may call natives. Null serves as any type's zero.
    using Handler = std::function<JavaValue(const HostCall&)>;

    /// Becomes the library's VM and attaches this thread.
    FakeHost();
    /// Ends "TimerThread" and has the library forget the VM. Every other thread must be done with it by then.
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    JavaVM* vm() const;
    /// The calling thread's environment; null when it is not attached.
    JNIEnv* env() const;

    /// What the facade's readFile, writeFile and existFile work on. Its getFullPath answers the name that it is given.
    void setFile(const std::string& path, std::vector<uint8_t> bytes);
    void removeFile(const std::string& path);
    std::optional<std::vector<uint8_t>> file(const std::string& path) const;

    /// What a method of the facade does from now on. Every method exists, and answers zero until it is told otherwise.
    void on(const std::string& method, Handler handler);
    void answer(const std::string& method, JavaValue result);
    void throwFrom(const std::string& method);
    /// The same for a method, static or not, of another class.
    void on(const std::string& className, const std::string& method, Handler handler);

    /// Takes a method away from every class.
    void lack(const std::string& method);
    void lackClass(const std::string& className);
    /// As on a phone: a thread that native code attached finds only the classes of the system.
    void hideClassesFromNativeThreads();

    /// The recorded calls of one method, or of all: those on the facade, and static ones other than getInstance.
    std::vector<HostCall> calls(std::string_view method = {}) const;
    /// The same as descriptions.
    std::vector<std::string> log(std::string_view method = {}) const;
    /// Also sets the counts back.
    void clearCalls();
    /// Without recording, the host's memory does not grow. Calls are still counted.
    void setRecording(bool recording);
    /// Counts a call when it begins.
    int callCount(std::string_view method) const;
    /// Waits until `method` has been called `count` times. False when that has not happened within half a minute.
    bool waitFor(std::string_view method, int count = 1) const;

    /// A local reference that a native leaves behind is not freed for it: it stays in this count.
    int liveLocalReferences() const;
    /// The library holds one for the facade from its first call on.
    int liveGlobalReferences() const;
    /// Arrays whose elements have been got and not released. The elements are always a copy.
    int liveArrayElements() const;
    int attachedThreads() const;

    /// A new local reference on the calling thread, and what a reference leads to.
    jobject newLocalReference(const JavaValue& value) const;
    JavaValue valueOf(jobject reference) const;

    struct Native {
        std::string className;
        std::string name;
        std::string signature;
        void* function = nullptr;
    };
    /// In the order of their registration.
    std::vector<Native> natives() const;

    /// Calls a registered native, on a thread that is attached for the call if need be. Arguments are bool, int,
    /// int64_t, float and double, exactly as the signature has them, or anything that makes a JavaValue of an object.
    template <class... Arguments>
    JavaValue callNative(std::string_view name, const Arguments&... arguments) {
        NativeCall call(*this, name, {JavaValue(arguments).kind()...});
        switch (call.resultKind()) {
            case 'V': return call.run<void>(call.pass(arguments)...), JavaValue();
            case 'Z': return call.run<jboolean>(call.pass(arguments)...) != JNI_FALSE;
            case 'I': return call.run<jint>(call.pass(arguments)...);
            case 'J': return int64_t{call.run<jlong>(call.pass(arguments)...)};
            default: return call.takeResult(call.run<jobject>(call.pass(arguments)...));
        }
    }

private:
    /// Owns the references that the VM would make for one call of a native.
    class NativeCall {
    public:
        NativeCall(FakeHost& host, std::string_view name, std::initializer_list<char> argumentKinds);
        ~NativeCall();

        char resultKind() const { return resultKind_; }

        template <class Argument>
        auto pass(const Argument& argument) {
            if constexpr (std::is_same_v<Argument, bool>) {
                return jboolean{argument};
            } else if constexpr (std::is_arithmetic_v<Argument>) {
                return argument;
            } else {
                return keep(host_.newLocalReference(argument));
            }
        }

        // A native declares jstring, jclass and the like where the VM, and we, pass a jobject.
        template <class Result, class... Passed>
#ifdef __clang__
        __attribute__((no_sanitize("function")))
#endif
        Result
        run(Passed... passed) {
            return reinterpret_cast<Result (*)(JNIEnv*, jobject, Passed...)>(function_)(host_.env(), self_, passed...);
        }

        JavaValue takeResult(jobject result) { return host_.valueOf(keep(result)); }

    private:
        jobject keep(jobject reference) { return references_.emplace_back(reference); }

        FakeHost& host_;
        bool wasAttached_;
        void* function_ = nullptr;
        char resultKind_ = 'V';
        jobject self_ = nullptr;
        std::vector<jobject> references_;
    };

    void defineFacade();
    void defineValueClasses();

    std::unique_ptr<FakeVm> vm_;
};
