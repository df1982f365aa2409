/*
 * Plays the Java side for tests: handlers keyed by class and method name answer the calls that
 * arrive through dispatch, which also records and counts them for calls, log and waitFor. The
 * FakeHost constructor fills that table with the facade's file methods and the value classes,
 * attaches the thread and hands the VM to the library; the destructor takes this down in reverse
 * dependency order. The shared state sits in one FakeVm under javaHeapLock, a recursive lock, so
 * methods that hold it may call each other. NativeCall goes the other way, from a test into a
 * registered native.
 */
#include "support/fake_host.h"

#include <algorithm>
#include <chrono>

#include "foundation/jni/facade.h"
#include "foundation/timer.h"
#include "player/sound/sound_mixer.h"
#include "support/fake_vm.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

constexpr std::chrono::seconds kPatience(30);

// The position in the table below is the type code, so inserting or moving an entry changes what
// getType answers for those after it.
struct ValueClass {
    const char* name;
    /// Answers what the object was constructed with.
    const char* getter;
};

// In the order of the codes that getType answers.
constexpr ValueClass kValueClasses[] = {
    {"StringAction", "getValue"},
    {"LongAction", "getLongValue"},
    {"IntegerAction", "getIntValue"},
    {"DoubleAction", "getDoubleValue"},
    {"BooleanAction", "getBooleanValue"},
    {"ActionArray", nullptr},
    {"ActionMap", nullptr},
    {"UndefineAction", nullptr},
    {"NullAction", nullptr},
};

std::string valueClassName(std::string_view name) { return "com/quillby/xml/protocol/action/" + std::string(name); }

std::vector<JavaValue>& itemsOf(const HostCall& call) { return call.self.object().items; }

// For an ActionArray this adds one element; for an ActionMap's put it adds the key and then the
// value, which keeps the items in pairs.
JavaValue appendArguments(const HostCall& call) {
    itemsOf(call).insert(itemsOf(call).end(), call.arguments.begin(), call.arguments.end());
    return {};
}

// The value that an ActionMap holds under the call's first argument.
JavaValue* mappedValue(const HostCall& call) {
    std::vector<JavaValue>& items = itemsOf(call);
    // Keys sit at even positions with their values behind them: in {"a", 1, "b", 2} the key "b"
    // matches at i = 2 and the result points at item 3. A last key without a value is passed over.
    // The pointer holds only until the items grow.
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
        if (!items[i].isNull() && items[i].object().units == call.arguments[0].object().units) return &items[i + 1];
    }
    return nullptr;
}

std::string pathIn(const HostCall& call) {
    // A null path becomes an exception in Java, for the native code under test to deal with.
    if (call.arguments[0].isNull()) throw JavaException();
    return call.arguments[0].text();
}

}  // namespace

JavaValue hostValue(std::string_view className, std::vector<JavaValue> arguments) {
    return JavaValue::instance(valueClassName(className), std::move(arguments));
}

// Looks up the handler and does the bookkeeping under the lock, then runs a copy of the handler
// without it. So a handler may block, call natives or replace itself while other threads go on
// using the host.
JavaValue FakeVm::dispatch(const std::string& className, const HostCall& call) {
    FakeHost::Handler handler;
    {
        const Guard lock(javaHeapLock());
        // Tested first, so a lacking method throws even if it has a handler, and the call is
        // neither recorded nor counted.
        if (lackedMethods.contains(call.method)) throw JavaException();
        if (const auto found = handlers.find({className, call.method}); found != handlers.end())
            handler = found->second;
        // Instance calls on other classes, such as the getters of value objects, leave no trace.
        // getInstance is counted but not recorded, and turning recording off leaves the counts,
        // and so waitFor, working.
        if (className == kFacadeClass || call.self.isNull()) {
            if (recording && call.method != "getInstance") calls.push_back(call);
            ++callCounts[call.method];
            called.notify_all();
        }
    }
    // Without a handler the answer is a null JavaValue, which stands for zero in whatever type the
    // method returns.
    return handler ? handler(call) : JavaValue();
}

FakeHost::FakeHost() : vm_(std::make_unique<FakeVm>()) {
    if (FakeVm::current) jniMisuse("two hosts at once");
    // One that was started without a VM is not attached.
    TimerManager::getInstance()->stopTimerThread();
    FakeVm::current = vm_.get();
    defineFacade();
    defineValueClasses();
    attachHostThread();
    cached_jvm = vm();
}

// Sound and the timer thread are shut down while the VM still exists, and the class helpers are
// released while this thread is still attached. Then the library's pointer is cleared before the
// thread detaches. The FakeVm itself is freed after the body, when current no longer points to it.
FakeHost::~FakeHost() {
    closeSoundOutput();
    TimerManager::getInstance()->stopTimerThread();
    releaseClassHelpers();
    cached_jvm = nullptr;
    detachThisThread();
    FakeVm::current = nullptr;
}

void FakeHost::defineFacade() {
    answer("getInstance", JavaValue::instance(kFacadeClass));
    on("getFullPath", [](const HostCall& call) { return call.arguments[0]; });
    on("existFile", [this](const HostCall& call) {
        // Handlers run without the lock, so this one takes it to look at the files; the two below
        // get it through file and setFile.
        const Guard lock(javaHeapLock());
        return vm_->files.contains(pathIn(call));
    });
    on("readFile", [this](const HostCall& call) {
        const auto bytes = file(pathIn(call));
        // A missing file reads as null, while an empty one reads as an array of no bytes.
        return bytes ? JavaValue(*bytes) : JavaValue();
    });
    on("writeFile", [this](const HostCall& call) {
        setFile(pathIn(call), call.arguments[1].bytes());
        return JavaValue();
    });
}

void FakeHost::defineValueClasses() {
    int32_t code = 0;
    for (const auto& [name, getter] : kValueClasses) {
        // The capture is evaluated once, as each lambda is made, so StringAction answers 0,
        // LongAction 1 and NullAction 8 for good.
        on(valueClassName(name), "getType", [type = code++](const HostCall&) { return type; });
        // at(0) throws std::out_of_range for a value object that was constructed without its
        // argument.
        if (getter) on(valueClassName(name), getter, [](const HostCall& call) { return itemsOf(call).at(0); });
    }

    const std::string array = valueClassName("ActionArray");
    on(array, "add", appendArguments);
    on(array, "getValues", [](const HostCall& call) { return JavaValue::array(itemsOf(call)); });

    const std::string map = valueClassName("ActionMap");
    on(map, "put", [](const HostCall& call) {
        JavaValue* value = mappedValue(call);
        // A known key has its value overwritten in place and a new one is appended, so put does
        // not add a key twice.
        return value ? *value = call.arguments[1] : appendArguments(call);
    });
    on(map, "getValueByKey", [](const HostCall& call) {
        const JavaValue* value = call.arguments[0].isNull() ? nullptr : mappedValue(call);
        return value ? *value : JavaValue();
    });
    on(map, "getKeys", [](const HostCall& call) {
        std::vector<JavaValue> keys;
        // Steps over the values: {"a", 1, "b", 2} gives "a" and "b", in the order of insertion.
        for (size_t i = 0; i < itemsOf(call).size(); i += 2) keys.push_back(itemsOf(call)[i]);
        return JavaValue::array(std::move(keys));
    });
}

JavaVM* FakeHost::vm() const { return fakeJavaVm(); }
JNIEnv* FakeHost::env() const { return fakeJavaEnv(); }

void FakeHost::setFile(const std::string& path, std::vector<uint8_t> bytes) {
    const Guard lock(javaHeapLock());
    vm_->files[path] = std::move(bytes);
}

void FakeHost::removeFile(const std::string& path) {
    const Guard lock(javaHeapLock());
    vm_->files.erase(path);
}

std::optional<std::vector<uint8_t>> FakeHost::file(const std::string& path) const {
    const Guard lock(javaHeapLock());
    const auto found = vm_->files.find(path);
    if (found == vm_->files.end()) return std::nullopt;
    return found->second;
}

// Replaces an earlier handler for the same pair. A call that is already running keeps the copy
// that dispatch made.
void FakeHost::on(const std::string& className, const std::string& method, Handler handler) {
    const Guard lock(javaHeapLock());
    vm_->handlers[{className, method}] = std::move(handler);
}

void FakeHost::on(const std::string& method, Handler handler) { on(kFacadeClass, method, std::move(handler)); }

void FakeHost::answer(const std::string& method, JavaValue result) {
    on(method, [result = std::move(result)](const HostCall&) { return result; });
}

void FakeHost::throwFrom(const std::string& method) {
    on(method, [](const HostCall&) -> JavaValue { throw JavaException(); });
}

void FakeHost::lack(const std::string& method) {
    const Guard lock(javaHeapLock());
    vm_->lackedMethods.insert(method);
}

void FakeHost::lackClass(const std::string& className) {
    const Guard lock(javaHeapLock());
    vm_->lackedClasses.insert(className);
}

void FakeHost::hideClassesFromNativeThreads() {
    const Guard lock(javaHeapLock());
    vm_->classesHidden = true;
}

// Returns copies, so the result stays valid while other threads add calls or clear them. An empty
// name matches every method.
std::vector<HostCall> FakeHost::calls(std::string_view method) const {
    const Guard lock(javaHeapLock());
    std::vector<HostCall> matching;
    for (const HostCall& call : vm_->calls) {
        if (method.empty() || call.method == method) matching.push_back(call);
    }
    return matching;
}

std::vector<std::string> FakeHost::log(std::string_view method) const {
    std::vector<std::string> descriptions;
    for (const HostCall& call : calls(method)) descriptions.push_back(call.describe());
    return descriptions;
}

// A later waitFor counts from zero again, so clear before starting the work that is to be awaited.
void FakeHost::clearCalls() {
    const Guard lock(javaHeapLock());
    vm_->calls.clear();
    vm_->callCounts.clear();
}

void FakeHost::setRecording(bool recording) {
    const Guard lock(javaHeapLock());
    vm_->recording = recording;
}

int FakeHost::callCount(std::string_view method) const {
    const Guard lock(javaHeapLock());
    const auto count = vm_->callCounts.find(method);
    return count == vm_->callCounts.end() ? 0 : count->second;
}

// The condition locks a second time through callCount, which the recursive lock allows. Don't call
// this with the lock already held: the wait gives up one level, so dispatch on another thread
// could not get in to raise the count.
bool FakeHost::waitFor(std::string_view method, int count) const {
    std::unique_lock lock(javaHeapLock());
    return vm_->called.wait_for(lock, kPatience, [&] { return callCount(method) >= count; });
}

int FakeHost::liveGlobalReferences() const {
    const Guard lock(javaHeapLock());
    // A global reference belongs to no thread, which a default thread id marks.
    const auto isGlobal = [](const auto& entry) { return entry.second.owner == std::thread::id(); };
    return static_cast<int>(std::ranges::count_if(vm_->references, isGlobal));
}

int FakeHost::liveLocalReferences() const {
    const Guard lock(javaHeapLock());
    // Both numbers are read under one hold of the lock, so they agree: 5 references of which 2 are
    // global leave 3 local ones, over all threads.
    return static_cast<int>(vm_->references.size()) - liveGlobalReferences();
}

int FakeHost::liveArrayElements() const {
    const Guard lock(javaHeapLock());
    return static_cast<int>(vm_->arrayElements.size());
}

int FakeHost::attachedThreads() const { return attachedThreadCount(); }

jobject FakeHost::newLocalReference(const JavaValue& value) const { return vm_->newReference(value); }
JavaValue FakeHost::valueOf(jobject reference) const { return vm_->valueOf(reference); }

std::vector<FakeHost::Native> FakeHost::natives() const {
    const Guard lock(javaHeapLock());
    return vm_->natives;
}

// Checks the call against the registered signature before anything is run, because run casts the
// function pointer to the types passed and the compiler cannot notice a mismatch. Whether the
// thread was attached is noted first, as the body attaches it.
FakeHost::NativeCall::NativeCall(FakeHost& host, std::string_view name, std::initializer_list<char> argumentKinds)
    : host_(host), wasAttached_(host.env() != nullptr) {
    const Guard lock(javaHeapLock());
    const auto native = std::ranges::find(host.vm_->natives, name, &Native::name);
    if (native == host.vm_->natives.end()) jniMisuse("no native is registered as " + std::string(name));
    const std::string kinds = kindsOf(native->signature);
    // The result's kind comes last: for two ints and no result the kinds are "IIV", so 'V' is
    // split off and the arguments must give "II".
    resultKind_ = kinds.back();
    if (kinds != std::string(argumentKinds) + resultKind_) jniMisuse(native->name + " takes " + native->signature);
    function_ = native->function;
    attachHostThread();
    // Each native is called as a static one, with its class as the second argument. The reference
    // needs the attachment made just above.
    self_ = keep(host.newLocalReference(classNamed(native->className)));
}

// Frees what the VM would free after a native returns: the class, the object arguments and the
// result taken by takeResult. Other local references that the native made are left, and show up in
// liveLocalReferences.
FakeHost::NativeCall::~NativeCall() {
    if (host_.env()->ExceptionCheck()) jniMisuse("a native returned with an exception pending");
    const Guard lock(javaHeapLock());
    // The native may have deleted some of them itself.
    for (jobject reference : references_) host_.vm_->references.erase(reference);
    // A thread that was attached before the call stays so, since its owner may still hold
    // references on it.
    if (!wasAttached_) detachThisThread();
}
