/*
 * Stands in for a Java VM: it fills a JNI function table with lambdas and templates that work on
 * in-memory Java objects. A typical function finds the host through vmOf, turns handles into
 * values with valueOf and hands results back as new local references. A Java exception is no more
 * than a flag of the thread, set by throwInJava, while a breach of JNI's rules ends the process
 * through jniMisuse. Attachment is kept per thread and apart from any host; references, member ids
 * and array copies belong to FakeVm::current. A thread has to be attached before it has a JNIEnv
 * at all.
 */
#include "support/fake_vm.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Declared early because attach() needs the table, while the table needs nearly everything below.
const JNINativeInterface_* envFunctions();

// The JNIEnv lies in the thread's own storage, so its address tells which thread it belongs to.
// vmDespiteException relies on that.
struct ThreadState {
    JNIEnv env{};
    bool attached = false;
    bool attachedByNativeCode = false;
    bool exceptionPending = false;
};

thread_local ThreadState thisThread;
std::atomic<int> attachedCount = 0;

void attach(bool byNativeCode) {
    // A second attach changes nothing: the thread keeps its first attachedByNativeCode and any
    // pending exception, and is counted once.
    if (thisThread.attached) return;
    thisThread = {{envFunctions()}, true, byNativeCode, false};
    ++attachedCount;
}

// For the few functions that may be called with an exception pending.
FakeVm& vmDespiteException(JNIEnv* env) {
    if (!FakeVm::current) jniMisuse("the host is gone");
    if (env != fakeJavaEnv()) jniMisuse("a JNIEnv is used on another thread than its own");
    return *FakeVm::current;
}

// The usual way in. Between a throw and ExceptionClear it ends the process, so functions that
// clean up go through vmDespiteException instead.
FakeVm& vmOf(JNIEnv* env) {
    if (thisThread.exceptionPending) jniMisuse("a call with an exception pending");
    return vmDespiteException(env);
}

// Returns nullptr_t so that a function with any pointer result can write "return throwInJava();".
std::nullptr_t throwInJava() {
    thisThread.exceptionPending = true;
    return nullptr;
}

// The object lives as long as the reference does.
JavaObject& objectOf(JNIEnv* env, jobject reference, std::string_view classPrefix = {}) {
    // The default prefix is empty and accepts every class; "[" accepts any array and "[B" only
    // byte arrays.
    if (!reference) jniMisuse("null where an object is needed");
    JavaObject& object = vmOf(env).valueOf(reference).object();
    if (!object.className.starts_with(classPrefix)) jniMisuse("unexpected object of class " + object.className);
    return object;
}

std::string nameOfClass(JNIEnv* env, jclass type) { return objectOf(env, type, "java/lang/Class").items[0].text(); }

template <class Reference = jobject>
Reference local(JNIEnv* env, const JavaValue& value) {
    return static_cast<Reference>(vmOf(env).newReference(value));
}

// The letters match those of kindsOf, since callA compares the two. A type without a case here,
// such as jfloat, counts as an object, so offering calls with such a result needs a new case
// first.
template <class Result>
constexpr char kKindOf = std::is_same_v<Result, void>       ? 'V'
                         : std::is_same_v<Result, jboolean> ? 'Z'
                         : std::is_same_v<Result, jint>     ? 'I'
                         : std::is_same_v<Result, jlong>    ? 'J'
                         : std::is_same_v<Result, jdouble>  ? 'D'
                                                            : 'L';

template <class Result>
Result toJni(JNIEnv* env, const JavaValue& value) {
    constexpr char kind = kKindOf<Result>;
    // Null becomes zero, false or a null reference, so a field that was never set reads as 0. For
    // void, whatever the handler returned is dropped.
    if (kind == 'V' || value.isNull()) return Result();
    if (value.kind() != kind) jniMisuse(value.describe() + " is read as another type");
    if constexpr (kind == 'Z') return value.boolean();
    if constexpr (kind == 'I') return value.integer();
    if constexpr (kind == 'J') return value.longInteger();
    if constexpr (kind == 'D') return value.real();
    if constexpr (kind == 'L') return local(env, value);
}

jclass findClass(JNIEnv* env, const char* name) {
    const Guard lock(javaHeapLock());
    FakeVm& vm = vmOf(env);
    // As on a real VM, a thread attached by native code may not see the app's own classes. With
    // classesHidden set, "com/a/B" fails there but "java/lang/String" is found, and a thread
    // attached by the host finds both.
    const bool hidden = vm.classesHidden && thisThread.attachedByNativeCode && std::strncmp(name, "com/", 4) == 0;
    return hidden || vm.lackedClasses.contains(name) ? throwInJava() : local<jclass>(env, classNamed(name));
}

// The id is the address of an entry in a std::set, whose nodes never move, so it stays valid while
// more members are added. Asking again for the same name and signature gives the same id, whatever
// the class.
template <class Id>
Id findMember(JNIEnv* env, jclass type, const char* name, const char* signature) {
    const Guard lock(javaHeapLock());
    FakeVm& vm = vmOf(env);
    // Called only for its checks: a null or an object that is no class ends the process here.
    nameOfClass(env, type);
    // Goes by name alone, and GetFieldID comes through here too, so a lacked method name also
    // hides a field of that name.
    if (vm.lackedMethods.contains(name)) return throwInJava();
    return reinterpret_cast<Id>(const_cast<FakeVm::Member*>(&*vm.members.emplace(name, signature).first));
}

const FakeVm::Member& memberOf(const void* id) {
    if (!id) jniMisuse("a null method or field id");
    return *static_cast<const FakeVm::Member*>(id);
}

std::vector<jvalue> unpack(jmethodID method, va_list list) {
    const std::string kinds = kindsOf(memberOf(method).second);
    // The last letter is the result, not an argument: "(IZ)V" gives "IZV" and so two values.
    std::vector<jvalue> values(kinds.size() - 1);
    for (size_t i = 0; i < values.size(); ++i) {
        switch (kinds[i]) {
            // A variadic call promotes jboolean to int and jfloat to double, so both must be read
            // in the promoted type and then narrowed.
            case 'Z': values[i].z = static_cast<jboolean>(va_arg(list, int)); break;
            case 'I': values[i].i = va_arg(list, jint); break;
            case 'J': values[i].j = va_arg(list, jlong); break;
            case 'F': values[i].f = static_cast<jfloat>(va_arg(list, double)); break;
            case 'D': values[i].d = va_arg(list, double); break;
            default: values[i].l = va_arg(list, jobject);
        }
    }
    return values;
}

HostCall callOf(JNIEnv* env, jmethodID method, const jvalue* values) {
    const auto& [name, signature] = memberOf(method);
    const std::string kinds = kindsOf(signature);
    HostCall call{name, signature, {}, {}};
    // Stops before the result's letter. Without arguments the values are not read at all, so the
    // pointer from an empty vector will do.
    for (size_t i = 0; i + 1 < kinds.size(); ++i) {
        switch (kinds[i]) {
            case 'Z': call.arguments.emplace_back(values[i].z != JNI_FALSE); break;
            case 'I': call.arguments.emplace_back(int32_t{values[i].i}); break;
            case 'J': call.arguments.emplace_back(int64_t{values[i].j}); break;
            case 'F': call.arguments.emplace_back(values[i].f); break;
            case 'D': call.arguments.emplace_back(values[i].d); break;
            default: call.arguments.push_back(vmOf(env).valueOf(values[i].l));
        }
    }
    return call;
}

// A jclass as the target makes it a static call.
template <class Result, class Target>
Result callA(JNIEnv* env, Target target, jmethodID method, const jvalue* values) {
    HostCall call = callOf(env, method, values);
    // The result in the signature must fit the function used: CallIntMethod with an id for "()J"
    // ends the process.
    if (kindsOf(call.signature).back() != kKindOf<Result>) jniMisuse(call.method + " is called for another result");
    std::string className;
    if constexpr (std::is_same_v<Target, jclass>) {
        // For a static call the class name is the one that the jclass stands for, and call.self
        // stays unset.
        className = nameOfClass(env, target);
    } else {
        className = objectOf(env, target).className;
        call.self = vmOf(env).valueOf(target);
    }
    // A handler throws JavaException as a C++ exception. It is caught here and becomes the pending
    // flag with a zero result, so it does not unwind through the native caller. The heap lock is
    // not taken around dispatch, so other threads can use the heap while a handler runs.
    try {
        return toJni<Result>(env, vmOf(env).dispatch(className, call));
    } catch (const JavaException&) {
        throwInJava();
        return Result();
    }
}

template <class Result, class Target>
Result callV(JNIEnv* env, Target target, jmethodID method, va_list list) {
    // The temporary vector lives until the whole expression ends, so its data outlasts callA.
    return callA<Result>(env, target, method, unpack(method, list).data());
}

// No handler runs for a constructor. Its arguments become the new object's items, where a test can
// look them up.
jobject newObjectA(JNIEnv* env, jclass type, jmethodID constructor, const jvalue* values) {
    return local(env, JavaValue::instance(nameOfClass(env, type), callOf(env, constructor, values).arguments));
}

template <class Result>
Result getField(JNIEnv* env, jobject object, jfieldID field) {
    const Guard lock(javaHeapLock());
    // The field is found by name alone, but toJni ends the process if the stored value has another
    // kind than the one asked for.
    return toJni<Result>(env, objectOf(env, object).fields[memberOf(field).first]);
}

template <class Value>
void setField(JNIEnv* env, jobject object, jfieldID field, Value value) {
    const Guard lock(javaHeapLock());
    // Stored by width so that the kind fits when read back: eight bytes become 'J' for
    // GetLongField, four become 'I' for GetIntField.
    objectOf(env, object).fields[memberOf(field).first] =
        std::conditional_t<sizeof value == 8, int64_t, int32_t>{value};
}

bool inBounds(jsize start, jsize count, size_t length) {
    // The sum is made in 64 bits: a start of 2147483647 with a count of 1 would overflow a jsize.
    // An empty range at the very end passes, as 5 + 0 <= 5. On false an exception is pending and
    // the caller must copy nothing.
    if (start >= 0 && count >= 0 && static_cast<size_t>(int64_t{start} + count) <= length) return true;
    throwInJava();
    return false;
}

template <class Element, class Array>
struct PrimitiveArrays {
    // Right for jbyte, jint and jfloat only; a jlong would be taken for "[I".
    static constexpr const char* kClass = sizeof(Element) == 1 ? "[B" : std::is_integral_v<Element> ? "[I" : "[F";

    static Array create(JNIEnv* env, jsize length) {
        if (length < 0) return throwInJava();
        const JavaValue array = JavaValue::instance(kClass);
        // Storage is counted in bytes, so three jints take 12, and resize zeroes them as Java
        // does. Widening the length first keeps the product from overflowing an int.
        array.object().storage.resize(static_cast<size_t>(length) * sizeof(Element));
        return local<Array>(env, array);
    }

    static void getRegion(JNIEnv* env, Array array, jsize start, jsize count, Element* out) {
        const Guard lock(javaHeapLock());
        JavaObject& object = objectOf(env, array, kClass);
        if (inBounds(start, count, object.length())) std::copy_n(elementsOf(object.storage) + start, count, out);
    }

    static void setRegion(JNIEnv* env, Array array, jsize start, jsize count, const Element* in) {
        const Guard lock(javaHeapLock());
        JavaObject& object = objectOf(env, array, kClass);
        if (inBounds(start, count, object.length())) std::copy_n(in, count, elementsOf(object.storage) + start);
    }

    // The caller gets a copy, so what it writes reaches the array only through releaseElements.
    static Element* getElements(JNIEnv* env, Array array, jboolean* isCopy) {
        const Guard lock(javaHeapLock());
        std::vector<uint8_t> copy = objectOf(env, array, kClass).storage;
        copy.reserve(1);  // An empty array has an address too.
        if (isCopy) *isCopy = JNI_TRUE;
        Element* elements = elementsOf(copy);
        // Moving a vector keeps its buffer, so the pointer taken just before stays good and serves
        // as the key by which releaseElements finds the copy.
        vmOf(env).arrayElements.emplace(elements, std::move(copy));
        return elements;
    }

    static void releaseElements(JNIEnv* env, Array array, Element* elements, jint mode) {
        const Guard lock(javaHeapLock());
        FakeVm& vm = vmDespiteException(env);
        const auto copy = vm.arrayElements.find(elements);
        if (copy == vm.arrayElements.end()) jniMisuse("elements are released that were not got");
        // Mode 0 writes back and frees, JNI_COMMIT writes back and keeps the copy for a later
        // release, JNI_ABORT frees without writing. It uses valueOf because objectOf would refuse
        // to work with an exception pending.
        if (mode != JNI_ABORT) vm.valueOf(array).object().storage = copy->second;
        if (mode != JNI_COMMIT) vm.arrayElements.erase(copy);
    }

    static Element* elementsOf(std::vector<uint8_t>& storage) { return reinterpret_cast<Element*>(storage.data()); }
};

void offerReferences(JNINativeInterface_& table) {
    table.NewLocalRef = [](JNIEnv* env, jobject object) { return local(env, vmOf(env).valueOf(object)); };
    table.NewGlobalRef = [](JNIEnv* env, jobject object) {
        return vmOf(env).newReference(vmOf(env).valueOf(object), true);
    };
    table.DeleteLocalRef = [](JNIEnv* env, jobject object) { vmDespiteException(env).deleteReference(object, false); };
    table.DeleteGlobalRef = [](JNIEnv* env, jobject object) { vmDespiteException(env).deleteReference(object, true); };
    table.EnsureLocalCapacity = [](JNIEnv*, jint) { return JNI_OK; };
    table.IsSameObject = [](JNIEnv* env, jobject a, jobject b) -> jboolean {
        // Handles cannot be compared, since each reference to an object has its own; the objects'
        // addresses can. Null equals only null.
        return a && b ? &objectOf(env, a) == &objectOf(env, b) : a == b;
    };
    table.ExceptionCheck = [](JNIEnv*) -> jboolean { return thisThread.exceptionPending; };
    table.ExceptionClear = [](JNIEnv*) { thisThread.exceptionPending = false; };
    table.GetJavaVM = [](JNIEnv*, JavaVM** vm) { return *vm = fakeJavaVm(), JNI_OK; };
}

void offerClasses(JNINativeInterface_& table) {
    table.FindClass = findClass;
    table.GetObjectClass = [](JNIEnv* env, jobject object) {
        return local<jclass>(env, classNamed(objectOf(env, object).className));
    };
    // Static and instance methods share one lookup, and the id does not tell which was asked for.
    table.GetMethodID = table.GetStaticMethodID = findMember<jmethodID>;
    table.GetFieldID = findMember<jfieldID>;
    table.GetBooleanField = getField<jboolean>;
    table.GetIntField = getField<jint>;
    table.GetLongField = getField<jlong>;
    table.GetObjectField = getField<jobject>;
    table.SetIntField = setField<jint>;
    table.SetLongField = setField<jlong>;
    table.NewObjectA = newObjectA;
    table.NewObjectV = [](JNIEnv* env, jclass type, jmethodID constructor, va_list list) {
        return newObjectA(env, type, constructor, unpack(constructor, list).data());
    };
    table.RegisterNatives = [](JNIEnv* env, jclass type, const JNINativeMethod* methods, jint count) {
        const Guard lock(javaHeapLock());
        FakeVm& vm = vmOf(env);
        for (const JNINativeMethod& method : std::span(methods, static_cast<size_t>(count))) {
            // Stops at the first lacked method with an exception pending; the methods before it
            // stay registered.
            if (vm.lackedMethods.contains(method.name)) return throwInJava(), JNI_ERR;
            vm.natives.push_back({nameOfClass(env, type), method.name, method.signature, method.fnPtr});
        }
        return JNI_OK;
    };
}

// Only the A and V forms are filled in. The variadic C++ members of JNIEnv forward to the V forms,
// so C++ callers are served as well.
void offerCalls(JNINativeInterface_& table) {
#define OFFER_CALLS(Name, Result)                            \
    table.Call##Name##MethodA = callA<Result, jobject>;      \
    table.Call##Name##MethodV = callV<Result, jobject>;      \
    table.CallStatic##Name##MethodA = callA<Result, jclass>; \
    table.CallStatic##Name##MethodV = callV<Result, jclass>
    OFFER_CALLS(Void, void);
    OFFER_CALLS(Boolean, jboolean);
    OFFER_CALLS(Int, jint);
    OFFER_CALLS(Long, jlong);
    OFFER_CALLS(Double, jdouble);
    OFFER_CALLS(Object, jobject);
#undef OFFER_CALLS
}

// The functions for modified UTF-8 are left out on purpose: the library must not use them.
void offerStrings(JNINativeInterface_& table) {
    table.NewString = [](JNIEnv* env, const jchar* units, jsize length) {
        return local<jstring>(env, std::u16string(units, units + length));
    };
    table.GetStringLength = [](JNIEnv* env, jstring string) {
        // Counts UTF-16 units, not characters: one outside the basic plane counts as 2.
        return static_cast<jsize>(objectOf(env, string, JavaObject::kString).units.size());
    };
    table.GetStringRegion = [](JNIEnv* env, jstring string, jsize start, jsize count, jchar* out) {
        const std::u16string& units = objectOf(env, string, JavaObject::kString).units;
        if (inBounds(start, count, units.size())) std::copy_n(units.begin() + start, count, out);
    };
}

void offerArrays(JNINativeInterface_& table) {
    table.GetArrayLength = [](JNIEnv* env, jarray array) {
        const Guard lock(javaHeapLock());
        return static_cast<jsize>(objectOf(env, array, "[").length());
    };
    table.NewObjectArray = [](JNIEnv* env, jsize length, jclass, jobject initial) {
        // Every slot starts with the same initial object, or with null. The element class is
        // ignored.
        const std::vector<JavaValue> elements(static_cast<size_t>(length), vmOf(env).valueOf(initial));
        return local<jobjectArray>(env, JavaValue::array(elements));
    };
    table.GetObjectArrayElement = [](JNIEnv* env, jobjectArray array, jsize index) {
        const Guard lock(javaHeapLock());
        const std::vector<JavaValue>& items = objectOf(env, array, JavaObject::kObjectArray).items;
        // Null may mean a null element or a bad index; only the latter leaves an exception
        // pending.
        return inBounds(index, 1, items.size()) ? local(env, items[static_cast<size_t>(index)]) : nullptr;
    };
    table.SetObjectArrayElement = [](JNIEnv* env, jobjectArray array, jsize index, jobject element) {
        const Guard lock(javaHeapLock());
        std::vector<JavaValue>& items = objectOf(env, array, JavaObject::kObjectArray).items;
        // valueOf takes the heap lock again while it is held here, which works because the mutex
        // is recursive.
        if (inBounds(index, 1, items.size())) items[static_cast<size_t>(index)] = vmOf(env).valueOf(element);
    };
#define OFFER_ARRAYS(Name, Element)                                                         \
    table.New##Name##Array = PrimitiveArrays<Element, Element##Array>::create;              \
    table.Get##Name##ArrayRegion = PrimitiveArrays<Element, Element##Array>::getRegion;     \
    table.Set##Name##ArrayRegion = PrimitiveArrays<Element, Element##Array>::setRegion;     \
    table.Get##Name##ArrayElements = PrimitiveArrays<Element, Element##Array>::getElements; \
    table.Release##Name##ArrayElements = PrimitiveArrays<Element, Element##Array>::releaseElements
    OFFER_ARRAYS(Byte, jbyte);
    OFFER_ARRAYS(Int, jint);
    OFFER_ARRAYS(Float, jfloat);
#undef OFFER_ARRAYS
}

const JNINativeInterface_* envFunctions() {
    // Built once, at the first attach, and shared by every thread's JNIEnv, which keeps the
    // address.
    static const JNINativeInterface_ functions = [] {
        using Function = void (*)();
        // The table is treated as a plain row of function pointers. Each slot first gets a
        // refusal, so a call to a function not offered ends with a message instead of a jump to a
        // wild address.
        Function refusals[sizeof(JNINativeInterface_) / sizeof(Function)];
        std::ranges::fill(
            refusals, +[] { jniMisuse("a JNI function that the fake host does not offer"); });
        JNINativeInterface_ table;
        std::memcpy(&table, refusals, sizeof table);
        // Must follow the memcpy, which would overwrite the offered functions with refusals.
        for (const auto offer : {offerReferences, offerClasses, offerCalls, offerStrings, offerArrays}) offer(table);
        return table;
    }();
    return &functions;
}

constexpr JNIInvokeInterface_ kVmFunctions = [] {
    JNIInvokeInterface_ table{};
    table.GetEnv = [](JavaVM*, void** env, jint) { return (*env = fakeJavaEnv()) ? JNI_OK : JNI_EDETACHED; };
    table.DetachCurrentThread = [](JavaVM*) { return detachThisThread(), JNI_OK; };
    table.AttachCurrentThreadAsDaemon = [](JavaVM*, void** env, void*) {
        // A thread that is already attached keeps its mark, so a host thread that comes this way
        // still sees hidden classes.
        attach(true);
        *env = fakeJavaEnv();
        return JNI_OK;
    };
    table.AttachCurrentThread = [](JavaVM*, void**, void*) -> jint {
        jniMisuse("a thread that is no daemon would keep the VM from ending");
    };
    return table;
}();

}  // namespace

jobject FakeVm::newReference(const JavaValue& value, bool global) {
    if (value.isNull()) return nullptr;
    if (value.kind() != 'L') jniMisuse(value.describe() + " is no object");
    const Guard lock(javaHeapLock());
    // Handles count up from one alignment step, such as 8, 16, 24, so none is null. They are no
    // addresses and must not be read through.
    const auto reference = reinterpret_cast<jobject>(lastHandle += alignof(void*));
    // A default thread id belongs to no thread and marks the reference as global.
    references[reference] = {value, global ? std::thread::id() : std::this_thread::get_id()};
    return reference;
}

// Returns a copy made under the lock, which outlasts the reference. The copy still leads to the
// same object: releaseElements writes through it.
JavaValue FakeVm::valueOf(jobject reference) const {
    if (!reference) return {};
    const Guard lock(javaHeapLock());
    const auto found = references.find(reference);
    if (found == references.end()) jniMisuse("a dead reference");
    const std::thread::id owner = found->second.owner;
    if (owner != std::thread::id() && owner != std::this_thread::get_id())
        jniMisuse("another thread's local reference");
    return found->second.value;
}

void FakeVm::deleteReference(jobject reference, bool global) {
    const Guard lock(javaHeapLock());
    // valueOf comes first because it ends the process for a dead reference or another thread's
    // local one. Without it, the operator[] below would add an entry for a dead handle. Deleting
    // null does nothing.
    if (valueOf(reference).isNull()) return;
    // For a local reference the comparison is false, so passing global as true differs and is
    // refused; a global one passed as local is refused likewise.
    if ((references[reference].owner == std::thread::id()) != global)
        jniMisuse("a reference is deleted as the wrong sort");
    references.erase(reference);
}

JavaVM* fakeJavaVm() {
    static JavaVM vm{&kVmFunctions};
    return &vm;
}

JNIEnv* fakeJavaEnv() { return thisThread.attached ? &thisThread.env : nullptr; }

void attachHostThread() { attach(false); }

void detachThisThread() {
    // The exchange makes a second detach harmless to the count.
    if (std::exchange(thisThread.attached, false)) --attachedCount;
}

int attachedThreadCount() { return attachedCount; }

// The name is item 0, which is where nameOfClass reads it.
JavaValue classNamed(const std::string& name) { return JavaValue::instance("java/lang/Class", {name}); }

// Takes one type per turn: "(I[[BLjava/lang/String;)V" gives "ILLV". An array adds its 'L' at the
// first bracket, then i moves to the element type, and for a class on to its semicolon, so none of
// that is counted again.
std::string kindsOf(std::string_view signature) {
    std::string kinds;
    for (size_t i = 0; i < signature.size(); ++i) {
        if (signature[i] == '(' || signature[i] == ')') continue;
        kinds += signature[i] == '[' ? 'L' : signature[i];
        i = signature.find_first_not_of('[', i);
        if (i != signature.npos && signature[i] == 'L') i = signature.find(';', i);
        // Must be checked before the loop's ++i, which would wrap npos to 0 and start over.
        if (i == signature.npos) jniMisuse("the malformed signature " + std::string(signature));
    }
    return kinds;
}

void jniMisuse(const std::string& what) {
    std::fprintf(stderr, "JNI misuse: %s\n", what.c_str());
    std::abort();
}
