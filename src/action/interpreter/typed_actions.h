// Comparison and addition by the types of the operands. The rules are this dialect's own, and movies rely on them, also
// where a fused form differs from its plain action. What two numbers give is inline, for the interpreter's loop.
#pragma once

#include <cmath>

#include "action/interpreter/operands.h"

enum class Order : uint8_t { Less, Greater };

template <class T>
constexpr bool isInOrder(Order order, T a, T b) {
    return order == Order::Less ? a < b : a > b;
}

// The rules of the plain actions, for operands that are not both numbers.
bool mixedEquals(_ddActionContext* context, const _ddActionValue& a, const _ddActionValue& b);
_ddActionValue mixedOrder(Order order, const _ddActionValue& a, const _ddActionValue& b);

/// Undefined with NaN.
inline _ddActionValue numericOrder(Order order, double a, double b) {
    return std::isunordered(a, b) ? ddUndefValue : resultOf(isInOrder(order, a, b));
}

[[gnu::always_inline]] inline void applyOrder(_ddActionContext* context, Order order) {
    applyBinary(context, [order](const auto& a, const auto& b) {
        return a.isNumber() && b.isNumber() ? numericOrder(order, numberOf(a), numberOf(b)) : mixedOrder(order, a, b);
    });
}

inline void ddAction_doLess2(_ddActionContext* context) { applyOrder(context, Order::Less); }
inline void ddAction_doGreater(_ddActionContext* context) { applyOrder(context, Order::Greater); }

inline void ddAction_doEquals2(_ddActionContext* context) {
    applyBinary(context, [context](const auto& a, const auto& b) {
        return resultOf(a.isNumber() && b.isNumber() ? numberOf(a) == numberOf(b) : mixedEquals(context, a, b));
    });
}

void ddAction_doStrictEquals(_ddActionContext* context);

void ddAction_doAdd2(_ddActionContext* context);
/// Add2 for two numbers, when it runs no script. False, and nothing is done, for any other operands.
inline bool addNumbers(_ddActionContext* context) {
    auto& values = context->stack.values;
    if (values.size() < 2 || !values.back().isNumber() || !values.end()[-2].isNumber()) return false;
    applyBinary(context, [](const auto& a, const auto& b) { return resultOf(numberOf(a) + numberOf(b)); });
    return true;
}

// The fused forms, whose second operand is a constant.

inline void ddAction_doEquals2Number(_ddActionContext* context, double b) {
    applyUnary(context, [b](const auto& a) { return resultOf(!a.isNullOrUndefined() && numberOf(a) == b); });
}

[[gnu::always_inline]] inline void applyOrderToNumber(_ddActionContext* context, Order order, double b) {
    applyUnary(context, [order, b](const auto& a) {
        const double number = numberOf(a);
        return std::isnan(number) ? ddUndefValue : resultOf(isInOrder(order, number, b));
    });
}

inline void ddAction_doLess2Number(_ddActionContext* context, double b) { applyOrderToNumber(context, Order::Less, b); }
inline void ddAction_doGreaterNumber(_ddActionContext* context, double b) {
    applyOrderToNumber(context, Order::Greater, b);
}

inline void ddAction_doAdd2Int(_ddActionContext* context, int32_t b) {
    applyUnary(
        context, [b](int32_t a) { return wrappingAdd(a, b); },
        [=](const auto& a) { return a.isString() ? concatenate(context, a, resultOf(b)) : resultOf(numberOf(a) + b); });
}

/// Never a concatenation.
inline void ddAction_doAdd2Double(_ddActionContext* context, double b) {
    applyUnary(context, [b](const auto& a) { return resultOf(numberOf(a) + b); });
}

// `b` is a string.
void ddAction_doEquals2String(_ddActionContext* context, const _ddActionValue& b);
void ddAction_doLess2String(_ddActionContext* context, const _ddActionValue& b);
void ddAction_doGreaterString(_ddActionContext* context, const _ddActionValue& b);
void ddAction_doAdd2String(_ddActionContext* context, const _ddActionValue& b);
