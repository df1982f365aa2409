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
_ddActionValue mixedSum(_ddActionContext* context, const _ddActionValue& a, const _ddActionValue& b);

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

inline void ddAction_doAdd2(_ddActionContext* context) {
    applyBinary(context, [context](const auto& a, const auto& b) {
        return a.isNumber() && b.isNumber() ? resultOf(numberOf(a) + numberOf(b)) : mixedSum(context, a, b);
    });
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
    applyUnary(context, [context, b](const auto& a) {
        if (a.isInt()) return resultOf(wrappingAdd(a.asInt(), b));
        return a.isString() ? concatenate(context, a, resultOf(b)) : resultOf(numberOf(a) + b);
    });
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
