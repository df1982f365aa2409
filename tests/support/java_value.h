// Java's values as tests write and read them. Objects are shared, as in Java, and go when their last holder does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct JavaObject;

class JavaValue {
public:
    /// Null, and the result of a void method.
    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(bool value) : value_(value) {}
    JavaValue(int32_t value) : value_(value) {}
    JavaValue(int64_t value) : value_(value) {}
    JavaValue(float value) : value_(value) {}
    JavaValue(double value) : value_(value) {}
    /// A String, from UTF-8 or unit by unit.
    JavaValue(const char* text);
    JavaValue(const std::string& text);
    JavaValue(std::u16string units);
    /// A byte[], an int[] and a float[].
    JavaValue(const std::vector<uint8_t>& elements);
    JavaValue(const std::vector<int32_t>& elements);
    JavaValue(const std::vector<float>& elements);

    static JavaValue array(std::vector<JavaValue> elements);
    /// An object that remembers what it was constructed with.
    static JavaValue instance(std::string className, std::vector<JavaValue> arguments = {});

    bool isNull() const { return value_.index() == 0; }
    /// The letter that stands for the value's type in a signature; 'L' for null and every object.
    char kind() const { return "LZIJFDL"[value_.index()]; }

    /// These throw for a value of another type.
    bool boolean() const { return std::get<bool>(value_); }
    int32_t integer() const { return std::get<int32_t>(value_); }
    int64_t longInteger() const { return std::get<int64_t>(value_); }
    float single() const { return std::get<float>(value_); }
    double real() const { return std::get<double>(value_); }
    JavaObject& object() const { return *std::get<std::shared_ptr<JavaObject>>(value_); }
    std::string text() const;
    /// Copies of what an array holds now.
    std::vector<uint8_t> bytes() const;
    std::vector<int32_t> ints() const;

    /// As it would be written in Java, more or less: `null`, `true`, `7`, `7L`, `0.5f`, `0.5`, `"text"`, `byte[3]`,
    /// `["a", "b"]`, `IntegerAction(7)`.
    std::string describe() const;

private:
    std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::shared_ptr<JavaObject>> value_;
};

struct JavaObject {
    static constexpr char kString[] = "java/lang/String";
    static constexpr char kObjectArray[] = "[Ljava/lang/Object;";

    /// "[B", "[I" and "[F" for the primitive arrays.
    std::string className;
    /// The constructor's arguments, or the elements of an object array.
    std::vector<JavaValue> items;
    std::map<std::string, JavaValue, std::less<>> fields;
    std::u16string units;
    /// The elements of a primitive array.
    std::vector<uint8_t> storage;

    /// The elements of an array of either sort.
    size_t length() const;
};

/// Guards the contents of every JavaObject that two threads share.
std::recursive_mutex& javaHeapLock();

/// The descriptions of the values, with commas between them.
std::string describeAll(std::span<const JavaValue> values);
