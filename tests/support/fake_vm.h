// What lies behind FakeHost's JNI functions. Tests use fake_host.h.
#pragma once

#include <jni.h>

#include <condition_variable>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "support/fake_host.h"

/// All of it lies under javaHeapLock().
struct FakeVm {
    struct Reference {
        JavaValue value;
        /// No thread for a global reference.
        std::thread::id owner;
    };
    /// A jmethodID or a jfieldID points at one of these: a name and a signature.
    using Member = std::pair<std::string, std::string>;

    static inline FakeVm* current = nullptr;

    /// Null for null.
    jobject newReference(const JavaValue& value, bool global = false);
    JavaValue valueOf(jobject reference) const;
    void deleteReference(jobject reference, bool global);

    /// Records the call and runs its handler. Not under the lock.
    JavaValue dispatch(const std::string& className, const HostCall& call);

    /// Handles are never used twice, so a dead one is always noticed.
    std::unordered_map<jobject, Reference> references;
    uintptr_t lastHandle = 0;
    std::map<void*, std::vector<uint8_t>> arrayElements;
    std::set<Member> members;
    std::vector<FakeHost::Native> natives;

    std::map<std::pair<std::string, std::string>, FakeHost::Handler> handlers;
    std::map<std::string, std::vector<uint8_t>> files;
    std::set<std::string, std::less<>> lackedMethods;
    std::set<std::string, std::less<>> lackedClasses;
    bool classesHidden = false;

    bool recording = true;
    std::vector<HostCall> calls;
    std::map<std::string, int, std::less<>> callCounts;
    std::condition_variable_any called;
};

/// The VM and the threads' attachments outlive every host.
JavaVM* fakeJavaVm();
/// Null on a thread that is not attached.
JNIEnv* fakeJavaEnv();
void attachHostThread();
void detachThisThread();
int attachedThreadCount();

/// The object that stands for a class.
JavaValue classNamed(const std::string& name);

/// One letter for each argument of a signature and then one for its result, with 'L' for every object and array.
std::string kindsOf(std::string_view signature);

[[noreturn]] void jniMisuse(const std::string& what);
