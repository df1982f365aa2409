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
    if (value.isInt()) return value.asInt();
    // Sums are doubles, and usually ones whose floor is their truncation.
    const bool truncates = value.isDouble() && value.asDouble() >= 0 && value.asDouble() <= INT32_MAX;
    return truncates ? static_cast<int32_t>(value.asDouble()) : ddActionValue_getIntValue(value);
}

inline bool truthOf(const _ddActionValue& value) {
    return value.isBoolean() ? value.asInt() != 0 : ddActionValue_getBooleanValue(value);
}

/// May run a script's "toString".
inline ScriptText textOf(_ddActionContext* context, const _ddActionValue& value) {
    return value.isString() ? value.asText() : ddActionValue_getStringValue_release(context, value);
}

/// The value may lie on the same stack.
inline void pushCopy(_ddActionContext* context, const _ddActionValue& value) { context->stack.values.push_back(value); }

inline int32_t popInt(_ddActionContext* context) { return intOf(ddActionContext_popValue(context)); }
inline bool popTruth(_ddActionContext* context) {
    const bool truth = truthOf(ddActionStack_top(&context->stack));
    ddActionStack_drop(&context->stack, 1);
    return truth;
}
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

/// The same with an operation of its own from int to int.
template <class IntOperation, class Operation>
[[gnu::always_inline]] inline void applyUnary(_ddActionContext* context, IntOperation onInt, Operation otherwise) {
    auto& values = context->stack.values;
    if (values.empty() || !values.back().isInt()) return applyUnary(context, otherwise);
    values.back() = dd_newActionValue_int(onInt(values.back().asInt()));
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

/// As strcmp. The turn pays for long texts; when it cannot, they count as equal.
int compareTexts(std::string_view a, std::string_view b);
/// The text of `a` followed by that of `b`; null when that would be too long.
_ddActionValue concatenate(_ddActionContext* context, const _ddActionValue& a, const _ddActionValue& b);
/// compareTexts of the two values' texts.
int compareAsTexts(_ddActionContext* context, const _ddActionValue& a, const _ddActionValue& b);
