// How the handlers of actions take their operands. A two-operand action finds its second operand on top of its first,
// and a missing operand is null. Ints, doubles and booleans are dealt with here, without a call.
#pragma once

#include <cstddef>

#include "action/context.h"
#include "foundation/numeric.h"

inline double numberOf(const _ddActionValue& value) {
    if (value.isInt()) return value.asInt();
    return value.isDouble() ? value.asDouble() : ddActionValue_getDoubleValue(value);
}

inline int32_t intOf(const _ddActionValue& value) {
    return value.isInt() ? value.asInt() : ddActionValue_getIntValue(value);
}

inline bool truthOf(const _ddActionValue& value) {
    return value.isBoolean() ? value.asInt() != 0 : ddActionValue_getBooleanValue(value);
}

/// May run a script's "toString".
inline ScriptText textOf(_ddActionContext* context, const _ddActionValue& value) {
    return value.isString() ? value.asText() : ddActionValue_getStringValue_release(context, value);
}

inline int32_t popInt(_ddActionContext* context) { return intOf(ddActionContext_popValue(context)); }
inline bool popTruth(_ddActionContext* context) { return truthOf(ddActionContext_popValue(context)); }
inline ScriptText popText(_ddActionContext* context) { return textOf(context, ddActionContext_popValue(context)); }
/// A string or a text-field reference is wrapped. Null for a value that gives no object.
inline Ref<_ddActionObject> popObject(_ddActionContext* context) {
    const _ddActionValue value = ddActionContext_popValue(context);
    return value.isObject() ? heldObject(value) : ddActionValue_getObjectValue(value);
}

/// Puts nulls under the stack until it has `count` values.
[[gnu::cold]] void supplyMissingOperands(_ddActionStack* stack, size_t count);

// An operation works on its operands where they lie. That is safe even when it runs a script, because that script runs
// in contexts of its own and cannot reach this stack.

/// Replaces the top value by `operation(a)`.
template <class Operation>
[[gnu::always_inline]] inline void applyUnary(_ddActionContext* context, Operation operation) {
    auto& values = context->stack.values;
    if (values.empty()) supplyMissingOperands(&context->stack, 1);
    _ddActionValue& a = values.back();
    a = operation(a);
}

/// Replaces the two top values by `operation(a, b)`.
template <class Operation>
[[gnu::always_inline]] inline void applyBinary(_ddActionContext* context, Operation operation) {
    auto& values = context->stack.values;
    if (values.size() < 2) supplyMissingOperands(&context->stack, 2);
    _ddActionValue& a = values.end()[-2];
    a = operation(a, values.back());
    values.pop_back();
}

/// A result as the script value of its own type.
inline _ddActionValue resultOf(int32_t result) { return dd_newActionValue_int(result); }
inline _ddActionValue resultOf(double result) { return dd_newActionValue_double(result); }
inline _ddActionValue resultOf(bool result) { return dd_newActionValue_boolean(result); }
inline _ddActionValue resultOf(ScriptText result) { return dd_newActionValue_string_noCopy(std::move(result)); }

/// As strcmp. The turn pays for long texts.
int compareTexts(std::string_view a, std::string_view b);
/// The text of `a` followed by that of `b`; null when that would be too long.
_ddActionValue concatenate(_ddActionContext* context, const _ddActionValue& a, const _ddActionValue& b);
/// compareTexts of the two values' texts.
int compareAsTexts(_ddActionContext* context, const _ddActionValue& a, const _ddActionValue& b);
