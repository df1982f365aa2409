// The actions that take whatever they are given as numbers, ints or booleans. Movies rely on the fused forms keeping an
// int an int where the plain actions always give a double. They are inline for the sake of the interpreter's loop.
#pragma once

#include <functional>
#include <limits>

#include "action/interpreter/operands.h"

template <class Operation>
[[gnu::always_inline]] inline void applyToNumbers(_ddActionContext* context, Operation operation) {
    applyBinary(context, [&](const auto& a, const auto& b) { return resultOf(operation(numberOf(a), numberOf(b))); });
}

template <class Operation>
[[gnu::always_inline]] inline void applyToInts(_ddActionContext* context, Operation operation) {
    applyBinary(context, [&](const auto& a, const auto& b) { return resultOf(operation(intOf(a), intOf(b))); });
}

/// NaN by 0, and no trap by -1.
inline _ddActionValue remainderOf(int32_t a, int32_t b) {
    if (b == 0) return resultOf(std::numeric_limits<double>::quiet_NaN());
    return resultOf(b == -1 ? 0 : a % b);
}

inline constexpr int32_t kShiftCountMask = 31;
inline int32_t shiftedLeft(int32_t value, int32_t count) { return value << (count & kShiftCountMask); }
inline int32_t shiftedRight(int32_t value, int32_t count) { return value >> (count & kShiftCountMask); }

inline void ddAction_doAdd(_ddActionContext* context) { applyToNumbers(context, std::plus()); }
inline void ddAction_doSubtract(_ddActionContext* context) { applyToNumbers(context, std::minus()); }
inline void ddAction_doMultiply(_ddActionContext* context) { applyToNumbers(context, std::multiplies()); }

/// Movies rely on a division by zero never giving NaN.
inline void ddAction_doDivide(_ddActionContext* context) {
    applyToNumbers(context, [](double a, double b) {
        constexpr double kInfinity = std::numeric_limits<double>::infinity();
        if (b != 0) return a / b;
        return a >= 0 ? kInfinity : -kInfinity;
    });
}

inline void ddAction_doModulo(_ddActionContext* context) {
    applyBinary(context, [](const auto& a, const auto& b) { return remainderOf(intOf(a), intOf(b)); });
}

inline void ddAction_doEquals(_ddActionContext* context) { applyToNumbers(context, std::equal_to()); }

/// Movies rely on this comparing in single precision.
inline void ddAction_doLess(_ddActionContext* context) {
    applyToNumbers(context, [](double a, double b) { return static_cast<float>(a) < static_cast<float>(b); });
}

inline void ddAction_doAnd(_ddActionContext* context) {
    applyBinary(context, [](const auto& a, const auto& b) { return resultOf(truthOf(a) && truthOf(b)); });
}

inline void ddAction_doOr(_ddActionContext* context) {
    applyBinary(context, [](const auto& a, const auto& b) { return resultOf(truthOf(a) || truthOf(b)); });
}

inline void ddAction_doNot(_ddActionContext* context) {
    applyUnary(context, [](const auto& a) { return resultOf(!truthOf(a)); });
}

inline void ddAction_doToInteger(_ddActionContext* context) {
    applyUnary(context, [](const auto& a) { return resultOf(intOf(a)); });
}

inline void ddAction_doToNumber(_ddActionContext* context) {
    applyUnary(context, [](const auto& a) { return a.isInt() ? a : resultOf(numberOf(a)); });
}

inline void ddAction_doIncrement(_ddActionContext* context) {
    applyUnary(
        context, [](int32_t a) { return wrappingAdd(a, 1); }, ddActionValue_increment);
}

inline void ddAction_doDecrement(_ddActionContext* context) {
    applyUnary(
        context, [](int32_t a) { return wrappingSubtract(a, 1); }, ddActionValue_decrement);
}

inline void ddAction_doBitAnd(_ddActionContext* context) { applyToInts(context, std::bit_and()); }
inline void ddAction_doBitOr(_ddActionContext* context) { applyToInts(context, std::bit_or()); }
inline void ddAction_doBitXor(_ddActionContext* context) { applyToInts(context, std::bit_xor()); }
inline void ddAction_doBitLShift(_ddActionContext* context) { applyToInts(context, shiftedLeft); }
inline void ddAction_doBitRShift(_ddActionContext* context) { applyToInts(context, shiftedRight); }

inline void ddAction_doBitURShift(_ddActionContext* context) {
    applyToInts(context, [](int32_t value, int32_t count) {
        return static_cast<double>(static_cast<uint32_t>(value) >> (count & kShiftCountMask));
    });
}

// The fused forms, whose second operand is a constant.

inline void ddAction_doSubtractInt(_ddActionContext* context, int32_t b) {
    applyUnary(
        context, [b](int32_t a) { return wrappingSubtract(a, b); },
        [b](const auto& a) { return resultOf(numberOf(a) - b); });
}

inline void ddAction_doMultiplyInt(_ddActionContext* context, int32_t b) {
    applyUnary(
        context, [b](int32_t a) { return wrappingMultiply(a, b); },
        [b](const auto& a) { return resultOf(numberOf(a) * b); });
}

/// An int when the quotient of two ints is one.
inline void ddAction_doDivideInt(_ddActionContext* context, int32_t b) {
    applyUnary(context, [b](const auto& a) {
        const double quotient = numberOf(a) / b;
        const auto whole = saturate<int32_t>(quotient);
        return a.isInt() && whole == quotient ? resultOf(whole) : resultOf(quotient);
    });
}

inline void ddAction_doSubtractDouble(_ddActionContext* context, double b) {
    applyUnary(context, [b](const auto& a) { return resultOf(numberOf(a) - b); });
}

inline void ddAction_doMultiplyDouble(_ddActionContext* context, double b) {
    applyUnary(context, [b](const auto& a) { return resultOf(numberOf(a) * b); });
}

inline void ddAction_doDivideDouble(_ddActionContext* context, double b) {
    applyUnary(context, [b](const auto& a) { return resultOf(numberOf(a) / b); });
}

inline void ddAction_doModuloInt(_ddActionContext* context, int32_t b) {
    applyUnary(context, [b](const auto& a) { return remainderOf(intOf(a), b); });
}

inline void ddAction_doBitLShiftInt(_ddActionContext* context, int32_t count) {
    applyUnary(context, [count](const auto& a) { return resultOf(shiftedLeft(intOf(a), count)); });
}

inline void ddAction_doBitRShiftInt(_ddActionContext* context, int32_t count) {
    applyUnary(context, [count](const auto& a) { return resultOf(shiftedRight(intOf(a), count)); });
}
