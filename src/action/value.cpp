/*
 * Converts a script value to a number, truth value, text, object or matrix by switching on its
 * tag. For a text-field reference, the numeric and boolean conversions call themselves again on
 * the value its field shows; that value is never a reference itself, so this ends after one step.
 * Tags that a conversion does not list fall to its default, so a new tag needs a look at every
 * switch. Asking an object for its text may run a script, which can change anything the caller has
 * not copied.
 */
#include "action/value.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "action/classes/array_class.h"
#include "action/classes/string_class.h"
#include "action/context.h"
#include "action/function.h"
#include "action/number_text.h"
#include "foundation/ascii.h"
#include "foundation/immortal.h"
#include "foundation/numeric.h"
#include "graphics/matrix.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Movies rely on six decimals at most, and on never seeing an exponent.
ScriptText textOfDouble(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    constexpr int kDecimals = 6;
    // The longest text is a sign, 309 digits, a point and six decimals, 317 characters in all. The
    // 318 here hold it, so the error code of to_chars is not looked at.
    char buffer[std::numeric_limits<double>::max_exponent10 + kDecimals + 4];
    const char* end = std::to_chars(buffer, std::end(buffer), value, std::chars_format::fixed, kDecimals).ptr;
    while (end[-1] == '0') --end;
    // The point stops the loop above, which keeps the zeros of the whole part: 100.000000 becomes
    // "100." and then "100", while 2.500000 ends as "2.5".
    if (end[-1] == '.') --end;
    return std::string_view(buffer, end - buffer);
}

ScriptText textOfObject(_ddActionContext* context, const _ddActionValue& value) {
    // Asked first, since the method may overwrite the place where the value lies.
    const char* fallback = value.isFunction() ? "[type Function]" : "[type Object]";
    if (context) {
        static Immortal<ScriptText> kToString("toString");
        const _ddActionValue answer = ddActionObject_runMethod(context->player, heldObject(value), *kToString, {});
        // Any other answer, even a number, is dropped for the fallback and not converted in turn,
        // so this cannot recurse through nested answers.
        if (answer.isString()) return answer.asText();
    }
    return fallback;
}

ScriptText textOfField(const TextFieldLink& field) {
    if (field.text().empty()) return {};
    // A join that is refused, for its length or for want of steps, gives the empty text.
    return ScriptText::join("textfield: ", field.text()).value_or(ScriptText());
}

_ddActionValue stepBy(const _ddActionValue& value, int32_t step) {
    // An int stays an int, also at the ends of its range, and does not turn into a double.
    if (value.isInt()) return dd_newActionValue_int(wrappingAdd(value.asInt(), step));
    // Everything else comes out as a double: null counts as 0 and steps up to 1, true steps up to
    // 2, and an object gives NaN.
    return dd_newActionValue_double(ddActionValue_getDoubleValue(value) + step);
}

}  // namespace

_ddActionValue ddActionValue_clone(const _ddActionValue& value) {
    // Only the object tag is cloned; a function value is shared with the original.
    return value.isObject() ? ddActionObject_clone(heldObject(value)) : value;
}

// Movies rely on a 64-bit int being 0 and false for everything but ddActionValue_getLongValue.

double ddActionValue_getDoubleValue(const _ddActionValue& value) {
    switch (value.tag()) {
        case ValueTag::Int:
        case ValueTag::Boolean: return value.asInt();
        case ValueTag::Double: return value.asDouble();
        case ValueTag::String: return parseDouble(value.asText()).value_or(kNaN);
        case ValueTag::Object:
        // The integer conversions differ here: they give 0 for an object or a function.
        case ValueTag::Function: return kNaN;
        case ValueTag::TextField: return ddActionValue_getDoubleValue(value.asTextField()->boundValue());
        default: return 0;
    }
}

int32_t ddActionValue_getIntValue(const _ddActionValue& value) {
    switch (value.tag()) {
        case ValueTag::Int:
        case ValueTag::Boolean: return value.asInt();
        // Floor rounds down and not towards zero, so -1.5 gives -2 where a plain cast would give
        // -1.
        case ValueTag::Double: return saturate<int32_t>(std::floor(value.asDouble()));
        case ValueTag::String: return clampToInt32(parseInteger(value.asText(), 0));
        case ValueTag::TextField: return ddActionValue_getIntValue(value.asTextField()->boundValue());
        default: return 0;
    }
}

uint32_t ddActionValue_getUnsignedValue(const _ddActionValue& value) {
    if (value.isDouble()) return saturate<uint32_t>(std::floor(value.asDouble()));
    // The bits of the int are kept, so -1 becomes 4294967295.
    return static_cast<uint32_t>(ddActionValue_getIntValue(value));
}

int64_t ddActionValue_getLongValue(const _ddActionValue& value) {
    switch (value.tag()) {
        case ValueTag::Int:
        case ValueTag::Boolean: return value.asInt();
        case ValueTag::Long: return value.asLong();
        case ValueTag::Double: return saturate<int64_t>(std::floor(value.asDouble()));
        case ValueTag::String: return parseInteger(value.asText());
        case ValueTag::TextField: return ddActionValue_getLongValue(value.asTextField()->boundValue());
        default: return 0;
    }
}

bool ddActionValue_getBooleanValue(const _ddActionValue& value) {
    switch (value.tag()) {
        case ValueTag::Int:
        case ValueTag::Boolean: return value.asInt() != 0;
        case ValueTag::Double: return value.asDouble() != 0;  // Movies rely on NaN being true.
        case ValueTag::String:
        case ValueTag::Object:
        // The empty text has no allocation, so it is the one string that is false; "0" and "false"
        // are true.
        case ValueTag::Function: return value.counted() != nullptr;
        case ValueTag::TextField: return ddActionValue_getBooleanValue(value.asTextField()->boundValue());
        default: return false;
    }
}

ScriptText ddActionValue_getStringValue(_ddActionContext* context, const _ddActionValue& value) {
    switch (value.tag()) {
        case ValueTag::String: return value.asText();
        case ValueTag::Int: {
            IntText buffer;
            // The text is copied into the result before the buffer goes out of scope.
            return ddActionValue_itoa(value.asInt(), buffer);
        }
        case ValueTag::Double: return textOfDouble(value.asDouble());
        case ValueTag::Null: return "null";
        case ValueTag::Undefined: return "undefined";
        case ValueTag::Boolean: return value.asInt() ? "true" : "false";
        case ValueTag::Object:
        case ValueTag::Function: return textOfObject(context, value);
        case ValueTag::TextField: return textOfField(*value.asTextField());
        default: return "[type unknown]";
    }
}

ScriptText ddActionValue_getStringValue_release(_ddActionContext* context, const _ddActionValue& value) {
    if (const auto* string = instanceOf<ddActionString>(value)) return string->text;
    return ddActionValue_getStringValue(context, value);
}

Ref<_ddActionObject> ddActionValue_getObjectValue(const _ddActionValue& value) {
    if (value.isString()) return dd_newActionString(value.asText());
    if (TextFieldLink* field = value.asTextField()) return field->newScriptObject();
    return heldObject(value);
}

Ref<_ddActionObject> ddActionValue_getObjectValueNotRetain(const _ddActionValue& value) {
    return ddActionValue_getObjectValue(value);
}

_ddActionFunction* ddActionValue_getFunctionValue(const _ddActionValue& value) {
    return value.isFunction() ? instanceOf<_ddActionFunction>(value) : nullptr;
}

_ddMatrix ddActionValue_getMatrixValue(const _ddActionValue& value) {
    const auto* array = instanceOf<ddActionArray>(value);
    if (!array || array->count() != 6) return ddIdentityMatrix;
    // Each element passes through the number conversion, so a numeric string or a boolean works as
    // a term too.
    const auto term = [&](int index) { return doubleToFixed(ddActionValue_getDoubleValue(array->elements[index])); };
    return dd_makeMatrix(term(0), term(1), term(2), term(3), term(4), term(5));
}

const char* ddActionValue_getTypeName(const _ddActionValue& value) {
    // Indexed by the tag, so the order must follow ValueTag from 0 to 8. The tags 9 and 12 lie
    // past the end and get the fallback.
    static constexpr const char* kNames[] = {"null",    "undefined", "number_int", "number_long", "number_double",
                                             "boolean", "string",    "object",     "function"};
    const auto tag = static_cast<size_t>(value.tag());
    return tag < std::size(kNames) ? kNames[tag] : "unknown type";
}

_ddActionValue ddActionValue_increment(const _ddActionValue& value) { return stepBy(value, 1); }
_ddActionValue ddActionValue_decrement(const _ddActionValue& value) { return stepBy(value, -1); }

const char* ddActionValue_itoa(int32_t value, IntText& buffer) {
    *std::to_chars(buffer, std::end(buffer) - 1, value).ptr = '\0';
    return buffer;
}

char* ddActionValue_strlwr(char* text) {
    // The text must be writable and end in a NUL.
    for (char* c = text; *c; ++c) *c = asciiLower(*c);
    return text;
}
