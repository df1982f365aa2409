// The script value. A value is its own holder: copying it retains what it refers to and its end releases that, so
// no path through the interpreter or a native can leak one or free one twice.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "action/script_text.h"
#include "foundation/counted.h"

struct _ddActionContext;
struct _ddActionFunction;
struct _ddActionObject;
struct _ddMatrix;
class TextFieldLink;

enum class ValueTag : int32_t {
    Null = 0,
    Undefined = 1,
    Int = 2,
    Long = 3,
    Double = 4,
    Boolean = 5,
    String = 6,
    Object = 7,
    Function = 8,
    TextField = 9,
    Breakpoint = 12,  ///< Only the interpreter answers it.
};

class _ddActionValue {
public:
    /// Null.
    constexpr _ddActionValue() noexcept = default;
    /// These are what the makers below and in object.h and function.h are written with.
    constexpr explicit _ddActionValue(ValueTag tag, int64_t integer = 0) noexcept
        : tag_(tag), payload_{.integer = integer} {}
    constexpr explicit _ddActionValue(double real) noexcept : tag_(ValueTag::Double), payload_{.real = real} {}
    explicit _ddActionValue(ScriptText text) noexcept : _ddActionValue(ValueTag::String, std::move(text.bytes_)) {}
    template <class T>
    _ddActionValue(ValueTag tag, Ref<T> target) noexcept : tag_(tag), payload_{.counted = target.detach()} {
        holds_ = payload_.counted != nullptr;
    }

    constexpr _ddActionValue(const _ddActionValue& other) noexcept
        : tag_(other.tag_), holds_(other.holds_), payload_(other.payload_) {
        if (Counted* target = counted()) target->retain();
    }
    constexpr _ddActionValue(_ddActionValue&& other) noexcept
        : tag_(std::exchange(other.tag_, ValueTag::Null)),
          holds_(std::exchange(other.holds_, false)),
          payload_(other.payload_) {}
    constexpr ~_ddActionValue() {
        if (Counted* target = counted()) target->release();
    }

    /// The old content is released last, so whatever its end sets off already sees the new content here.
    _ddActionValue& operator=(_ddActionValue other) noexcept {
        std::swap(tag_, other.tag_);
        std::swap(holds_, other.holds_);
        std::swap(payload_, other.payload_);
        return *this;
    }

    ValueTag tag() const noexcept { return tag_; }
    bool isNull() const noexcept { return tag_ == ValueTag::Null; }
    bool isUndefined() const noexcept { return tag_ == ValueTag::Undefined; }
    bool isNullOrUndefined() const noexcept { return isNull() || isUndefined(); }
    bool isInt() const noexcept { return tag_ == ValueTag::Int; }
    bool isDouble() const noexcept { return tag_ == ValueTag::Double; }
    /// An int or a double. Booleans and 64-bit ints are no numbers in this dialect.
    bool isNumber() const noexcept { return isInt() || isDouble(); }
    bool isBoolean() const noexcept { return tag_ == ValueTag::Boolean; }
    bool isString() const noexcept { return tag_ == ValueTag::String; }
    bool isObject() const noexcept { return tag_ == ValueTag::Object; }
    bool isFunction() const noexcept { return tag_ == ValueTag::Function; }

    /// The payload of an int or a boolean, of a 64-bit int, of a double. The caller has looked at the tag.
    int32_t asInt() const noexcept { return static_cast<int32_t>(payload_.integer); }
    int64_t asLong() const noexcept { return payload_.integer; }
    double asDouble() const noexcept { return payload_.real; }

    /// The text of a string; empty for any other value.
    ScriptText asText() const noexcept {
        ScriptText text;
        if (isString()) text.bytes_ = static_cast<ScriptText::Bytes*>(payload_.counted);
        return text;
    }

    /// The link of a text-field reference; null for any other value.
    TextFieldLink* asTextField() const noexcept;

    /// What the value keeps alive, if anything.
    constexpr Counted* counted() const noexcept { return holds_ ? payload_.counted : nullptr; }

private:
    union Payload {
        int64_t integer;
        double real;
        Counted* counted;
    };

    ValueTag tag_ = ValueTag::Null;
    bool holds_ = false;
    Payload payload_{.integer = 0};
};

/// What a text-field reference refers to. The display implements it, and it may outlive the field: from then on the
/// bound value is null, the text is empty and there is no object.
class TextFieldLink : public Counted {
public:
    /// The value of the variable that the field shows. Never a text-field reference itself.
    virtual _ddActionValue boundValue() const = 0;
    virtual std::string_view text() const = 0;
    /// A new TextField script object over the field.
    virtual Ref<_ddActionObject> newScriptObject() = 0;
};

inline TextFieldLink* _ddActionValue::asTextField() const noexcept {
    return tag_ == ValueTag::TextField ? static_cast<TextFieldLink*>(payload_.counted) : nullptr;
}

inline constexpr _ddActionValue ddNullValue;
inline constexpr _ddActionValue ddUndefValue{ValueTag::Undefined};
inline constexpr _ddActionValue ddTrueValue{ValueTag::Boolean, 1};
inline constexpr _ddActionValue ddFalseValue{ValueTag::Boolean, 0};
inline constexpr _ddActionValue ddBreakpointValue{ValueTag::Breakpoint};

inline _ddActionValue dd_newActionValue_int(int32_t value) noexcept { return _ddActionValue(ValueTag::Int, value); }
inline _ddActionValue dd_newActionValue_long(int64_t value) noexcept { return _ddActionValue(ValueTag::Long, value); }
inline _ddActionValue dd_newActionValue_double(double value) noexcept { return _ddActionValue(value); }
inline _ddActionValue dd_newActionValue_boolean(bool value) noexcept {
    return _ddActionValue(ValueTag::Boolean, value);
}
inline _ddActionValue dd_newActionValue_string(std::string_view text) { return _ddActionValue(ScriptText(text)); }
/// A string that shares the text.
inline _ddActionValue dd_newActionValue_string_noCopy(ScriptText text) noexcept {
    return _ddActionValue(std::move(text));
}
inline _ddActionValue dd_newActionValue_textField(Ref<TextFieldLink> link) noexcept {
    return {ValueTag::TextField, std::move(link)};
}

// A value holds itself, so these say no more than a copy, an assignment or the end of a scope does.
inline _ddActionValue ddActionValue_copy(const _ddActionValue& value) noexcept { return value; }
inline _ddActionValue ddActionValue_retain(const _ddActionValue& value) noexcept { return value; }
inline void ddActionValue_release(_ddActionValue& value) noexcept { value = ddNullValue; }

/// An object is cloned through its class; any other value is copied.
_ddActionValue ddActionValue_clone(const _ddActionValue& value);

// The conversions are the one source of the dialect's coercion rules. None of them fails.

double ddActionValue_getDoubleValue(const _ddActionValue& value);
int32_t ddActionValue_getIntValue(const _ddActionValue& value);
uint32_t ddActionValue_getUnsignedValue(const _ddActionValue& value);
int64_t ddActionValue_getLongValue(const _ddActionValue& value);
bool ddActionValue_getBooleanValue(const _ddActionValue& value);

/// With a context, an object is asked for its "toString", so any script may run.
ScriptText ddActionValue_getStringValue(_ddActionContext* context, const _ddActionValue& value);
/// The same, except that a String object gives its text without being asked. The caller's value is only read: it
/// holds itself, so it goes at the end of the caller's scope.
ScriptText ddActionValue_getStringValue_release(_ddActionContext* context, const _ddActionValue& value);

/// An object or function itself, a new wrapper for a string or a text-field reference, null for anything else.
Ref<_ddActionObject> ddActionValue_getObjectValue(const _ddActionValue& value);
/// The same.
Ref<_ddActionObject> ddActionValue_getObjectValueNotRetain(const _ddActionValue& value);
/// The function of a function value, else null. The value keeps it alive.
_ddActionFunction* ddActionValue_getFunctionValue(const _ddActionValue& value);

/// An Array of six numbers as a matrix; the identity for anything else.
_ddMatrix ddActionValue_getMatrixValue(const _ddActionValue& value);
const char* ddActionValue_getTypeName(const _ddActionValue& value);

_ddActionValue ddActionValue_increment(const _ddActionValue& value);
_ddActionValue ddActionValue_decrement(const _ddActionValue& value);

/// Room for the decimal text of any int and a NUL.
using IntText = char[12];
const char* ddActionValue_itoa(int32_t value, IntText& buffer);
/// Lowers the ASCII letters in place.
char* ddActionValue_strlwr(char* text);
