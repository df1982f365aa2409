/*
 * Makes Java values for tests and prints them. Every String, array or object comes from
 * instance(), which allocates the shared JavaObject that copies of the value then point to.
 * Strings keep UTF-16 units, primitive arrays raw bytes, and object arrays and plain objects a
 * list of values. describe() and describeAll() call each other to print nested values.
 */
#include "support/java_value.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "foundation/immortal.h"
#include "foundation/utf8.h"

namespace {

// Stores the elements in the machine's own byte order, which ints() relies on when it copies them
// back. Three int32_t become 12 bytes, from which length() gets 3 again.
template <class Element>
JavaValue primitiveArray(const char* className, const std::vector<Element>& elements) {
    JavaValue array = JavaValue::instance(className);
    const auto* bytes = reinterpret_cast<const uint8_t*>(elements.data());
    array.object().storage.assign(bytes, bytes + elements.size() * sizeof(Element));
    return array;
}

std::string describeReal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

std::string describeObject(const JavaObject& object) {
    // The lock must be recursive: a nested object comes back here through describeAll() on the
    // same thread.
    const std::lock_guard lock(javaHeapLock());
    const std::string& name = object.className;
    if (name == JavaObject::kString) return '"' + utf16ToUtf8(object.units) + '"';
    // This has to precede the test for '[', which the name of an object array passes too.
    if (name == JavaObject::kObjectArray) return '[' + describeAll(object.items) + ']';
    if (name.starts_with('[')) {
        const char* element = name == "[B" ? "byte[" : name == "[I" ? "int[" : "float[";
        return element + std::to_string(object.length()) + ']';
    }
    // Without a slash rfind() gives npos, and npos + 1 wraps to 0, so the whole name stays.
    return name.substr(name.rfind('/') + 1) + '(' + describeAll(object.items) + ')';
}

}  // namespace

std::recursive_mutex& javaHeapLock() {
    static Immortal<std::recursive_mutex> lock;
    return *lock;
}

size_t JavaObject::length() const {
    return className == kObjectArray ? items.size() : storage.size() / (className == "[B" ? 1 : 4);
}

JavaValue::JavaValue(const char* text) : JavaValue(text ? JavaValue(std::string(text)) : JavaValue()) {}
JavaValue::JavaValue(const std::string& text) : JavaValue(utf8ToUtf16(text)) {}
JavaValue::JavaValue(std::u16string units) : JavaValue(instance(JavaObject::kString)) {
    object().units = std::move(units);
}

JavaValue::JavaValue(const std::vector<uint8_t>& elements) : JavaValue(primitiveArray("[B", elements)) {}
JavaValue::JavaValue(const std::vector<int32_t>& elements) : JavaValue(primitiveArray("[I", elements)) {}
JavaValue::JavaValue(const std::vector<float>& elements) : JavaValue(primitiveArray("[F", elements)) {}

JavaValue JavaValue::array(std::vector<JavaValue> elements) {
    return instance(JavaObject::kObjectArray, std::move(elements));
}

JavaValue JavaValue::instance(std::string className, std::vector<JavaValue> arguments) {
    JavaValue value;
    value.value_ = std::make_shared<JavaObject>();
    value.object().className = std::move(className);
    value.object().items = std::move(arguments);
    return value;
}

std::string JavaValue::text() const { return utf16ToUtf8(object().units); }

std::vector<uint8_t> JavaValue::bytes() const {
    const std::lock_guard lock(javaHeapLock());
    return object().storage;
}

std::vector<int32_t> JavaValue::ints() const {
    const std::lock_guard lock(javaHeapLock());
    // The division drops an incomplete last element: 10 bytes give 2 ints.
    std::vector<int32_t> elements(object().storage.size() / sizeof(int32_t));
    std::copy_n(object().storage.data(), elements.size() * sizeof(int32_t),
                reinterpret_cast<uint8_t*>(elements.data()));
    return elements;
}

std::string JavaValue::describe() const {
    switch (kind()) {
        case 'Z': return boolean() ? "true" : "false";
        case 'I': return std::to_string(integer());
        case 'J': return std::to_string(longInteger()) + 'L';
        case 'F': return describeReal(single()) + 'f';
        case 'D': return describeReal(real());
        // Null shares the letter 'L' with objects, and object() would throw for it.
        default: return isNull() ? "null" : describeObject(object());
    }
}

std::string describeAll(std::span<const JavaValue> values) {
    std::string text;
    // No description is empty, since even an empty String prints its quotes; so an empty text
    // marks the first value.
    for (const JavaValue& value : values) text.append(text.empty() ? "" : ", ").append(value.describe());
    return text;
}
