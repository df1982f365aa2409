#include "host/java_values.h"

#include <array>
#include <string>
#include <utility>

#include "action/classes/array_class.h"
#include "action/script_heap.h"
#include "action/script_turn.h"
#include "foundation/immortal.h"
#include "foundation/jni/facade.h"
#include "foundation/jni/java_text.h"

#define VALUE_PACKAGE "com/quillby/xml/protocol/action/"

namespace {

/// What getType() answers.
enum class HostType { kString, kLong, kInteger, kDouble, kBoolean, kArray, kMap, kUndefined, kNull };

struct ValueClass {
    const char* name;
    const char* constructor;
};

/// In the order of HostType.
constexpr ValueClass kValueClasses[] = {
    {VALUE_PACKAGE "StringAction", "(Ljava/lang/String;)V"},
    {VALUE_PACKAGE "LongAction", "(J)V"},
    {VALUE_PACKAGE "IntegerAction", "(I)V"},
    {VALUE_PACKAGE "DoubleAction", "(D)V"},
    {VALUE_PACKAGE "BooleanAction", "(Z)V"},
    {VALUE_PACKAGE "ActionArray", "()V"},
    {VALUE_PACKAGE "ActionMap", "()V"},
    {VALUE_PACKAGE "UndefineAction", "()V"},
    {VALUE_PACKAGE "NullAction", "()V"},
};

/// A value takes several calls into Java.
constexpr size_t kStepsPerValue = 4 * ScriptTurn::kStepsPerObject;

using LoadedClasses = std::array<GlobalRef<jclass>, std::size(kValueClasses)>;

LoadedClasses& loadedClasses() {
    static Immortal<LoadedClasses> classes;
    return *classes;
}

bool payForValue(std::string_view text = {}) {
    return ScriptTurn::charge(kStepsPerValue) && ScriptTurn::chargeBytes(text.size());
}

void reserveLocalReferences(JNIEnv* env) {
    constexpr int kReferencesPerLevel = 3;
    constexpr int kReferencesPerCall = 16;
    if (env->EnsureLocalCapacity(limits::kNativeDepth * kReferencesPerLevel + kReferencesPerCall) != JNI_OK) {
        clearJavaException(env);
    }
}

LocalRef<> newHostValue(JNIEnv* env, HostType type, JavaArguments arguments = {}) {
    const auto index = static_cast<size_t>(type);
    return newJavaObject(env, loadedClasses()[index].get(), kValueClasses[index].constructor, arguments);
}

LocalRef<> toJava(JNIEnv* env, const _ddActionValue& value);

LocalRef<> arrayToJava(JNIEnv* env, const ddActionArray* array) {
    LocalRef<> list = newHostValue(env, HostType::kArray);
    for (int i = 0; list && i < array->count(); ++i) {
        const _ddActionValue element = ddActionArray_getMember(array, i);
        if (!payForValue(element.asText())) break;
        callMethod(env, list.get(), "add", "(L" VALUE_PACKAGE "ParcelDDAction;)V", {toJava(env, element).get()});
    }
    return list;
}

LocalRef<> objectToJava(JNIEnv* env, const _ddActionObject* object) {
    LocalRef<> map = newHostValue(env, HostType::kMap);
    if (!map || !ScriptTurn::charge(object->properties.entryCount)) return map;

    // A copy, since the host's code may call back and so let a script change the table.
    std::vector<std::pair<ScriptText, _ddActionValue>> properties;
    ddActionHash_forEach(&object->properties,
                         [&](const _ddActionHashEntry& entry) { properties.emplace_back(entry.name, entry.value); });
    for (const auto& [name, value] : properties) {
        if (!ScriptTurn::chargeBytes(name.size()) || !payForValue(value.asText())) break;
        callMethod(env, map.get(), "put", "(Ljava/lang/String;L" VALUE_PACKAGE "DDAction;)V",
                   {name.view(), toJava(env, value).get()});
    }
    return map;
}

LocalRef<> containerToJava(JNIEnv* env, const _ddActionValue& value) {
    const NativeLevel level;
    if (!level) return newHostValue(env, HostType::kNull);
    const auto* array = instanceOf<ddActionArray>(value);
    return array ? arrayToJava(env, array) : objectToJava(env, heldObject(value));
}

LocalRef<> toJava(JNIEnv* env, const _ddActionValue& value) {
    switch (value.tag()) {
        case ValueTag::Null: return newHostValue(env, HostType::kNull);
        case ValueTag::Undefined: return newHostValue(env, HostType::kUndefined);
        case ValueTag::Int: return newHostValue(env, HostType::kInteger, {jint{value.asInt()}});
        case ValueTag::Long: return newHostValue(env, HostType::kLong, {jlong{value.asLong()}});
        case ValueTag::Double: return newHostValue(env, HostType::kDouble, {value.asDouble()});
        case ValueTag::Boolean: return newHostValue(env, HostType::kBoolean, {value.asInt() != 0});
        case ValueTag::String: return newHostValue(env, HostType::kString, {value.asText().view()});
        case ValueTag::Object: return containerToJava(env, value);
        default: return {};
    }
}

/// Calls `visit(element)` for as many elements of a Java array, which may be null, as the turn pays for.
template <class Visit>
void forEachElement(JNIEnv* env, jobjectArray array, Visit visit) {
    const jsize count = array ? env->GetArrayLength(array) : 0;
    for (jsize i = 0; i < count && payForValue(); ++i) {
        visit(LocalRef<>(env, env->GetObjectArrayElement(array, i)).get());
    }
}

_ddActionValue fromJava(JNIEnv* env, jobject object);

_ddActionValue stringFromJava(JNIEnv* env, jobject object) {
    const auto text = callMethod(env, object, "getValue", "()Ljava/lang/String;").string();
    return text && ScriptTurn::chargeBytes(text->size()) ? dd_newActionValue_string(*text) : ddNullValue;
}

_ddActionValue arrayFromJava(JNIEnv* env, jobject list) {
    const NativeLevel level;
    if (!level) return ddNullValue;
    const auto elements =
        callMethod(env, list, "getValues", "()[L" VALUE_PACKAGE "ParcelDDAction;").object<jobjectArray>();
    Ref<ddActionArray> array = dd_newActionArray();
    forEachElement(env, elements.get(),
                   [&](jobject element) { ddActionArray_append(array.get(), fromJava(env, element)); });
    return dd_newActionValue_object(std::move(array));
}

_ddActionValue objectFromJava(JNIEnv* env, jobject map) {
    const NativeLevel level;
    if (!level) return ddNullValue;
    const auto keys = callMethod(env, map, "getKeys", "()[Ljava/lang/String;").object<jobjectArray>();
    Ref<_ddActionObject> object = dd_newActionObject();
    forEachElement(env, keys.get(), [&](jobject key) {
        const auto name = textOfJavaString(env, static_cast<jstring>(key));
        if (!name || !ScriptTurn::chargeBytes(name->size())) return;
        const auto value =
            callMethod(env, map, "getValueByKey", "(Ljava/lang/String;)L" VALUE_PACKAGE "DDAction;", {key}).object();
        ddActionHash_setValue(&object->properties, ScriptText(*name), fromJava(env, value.get()));
    });
    return dd_newActionValue_object(std::move(object));
}

_ddActionValue fromJava(JNIEnv* env, jobject object) {
    const auto get = [&](const char* name, const char* signature) { return callMethod(env, object, name, signature); };
    switch (static_cast<HostType>(get("getType", "()I").integer(static_cast<int>(HostType::kNull)))) {
        case HostType::kString: return stringFromJava(env, object);
        case HostType::kLong: return dd_newActionValue_long(get("getLongValue", "()J").longInteger());
        case HostType::kInteger: return dd_newActionValue_int(get("getIntValue", "()I").integer());
        case HostType::kDouble: return dd_newActionValue_double(get("getDoubleValue", "()D").real());
        case HostType::kBoolean: return dd_newActionValue_boolean(get("getBooleanValue", "()Z").boolean());
        case HostType::kArray: return arrayFromJava(env, object);
        case HostType::kMap: return objectFromJava(env, object);
        case HostType::kUndefined: return ddUndefValue;
        default: return ddNullValue;
    }
}

}  // namespace

void loadValueClasses(JNIEnv* env) {
    for (size_t i = 0; i < std::size(kValueClasses); ++i) {
        loadedClasses()[i] = GlobalRef<jclass>(env, FindClass(env, kValueClasses[i].name).get());
    }
}

void releaseValueClasses() { loadedClasses() = {}; }

LocalRef<> ddActionValue2JavaObject(JNIEnv* env, const _ddActionValue& value) {
    if (value.isObject()) reserveLocalReferences(env);
    return toJava(env, value);
}

_ddActionValue ddActionValue2CObject(JNIEnv* env, jobject object) {
    reserveLocalReferences(env);
    return fromJava(env, object);
}

std::vector<_ddActionValue> detachedValuesOf(JNIEnv* env, jobjectArray objects) {
    const DetachedObjects detached;
    const ScriptTurn turn;
    reserveLocalReferences(env);
    std::vector<_ddActionValue> values;
    forEachElement(env, objects, [&](jobject object) { values.push_back(fromJava(env, object)); });
    return values;
}
