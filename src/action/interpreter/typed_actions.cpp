#include "action/interpreter/typed_actions.h"

namespace {

bool textsInOrder(Order order, const _ddActionValue& a, const _ddActionValue& b) {
    return isInOrder(order, compareTexts(a.asText(), b.asText()), 0);
}

bool strictlyEqual(const _ddActionValue& a, const _ddActionValue& b) {
    if (a.isNumber() && b.isNumber()) return numberOf(a) == numberOf(b);
    if (heldObject(a)) return heldObject(a) == heldObject(b);
    if (a.tag() != b.tag()) return false;
    if (a.isString()) return compareTexts(a.asText(), b.asText()) == 0;
    return a.isBoolean() ? truthOf(a) == truthOf(b) : a.isNullOrUndefined();
}

void applyOrderToString(_ddActionContext* context, Order order, const _ddActionValue& b) {
    applyUnary(context, [&](const _ddActionValue& a) {
        if (a.isNumber()) return resultOf(isInOrder(order, numberOf(a), numberOf(b)));
        return resultOf(a.isString() && textsInOrder(order, a, b));
    });
}

}  // namespace

bool mixedEquals(_ddActionContext* context, const _ddActionValue& a, const _ddActionValue& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (a.isUndefined() && b.isUndefined()) return true;
    // Everything else is equal by its text: two objects, or undefined and "undefined".
    return compareAsTexts(context, a, b) == 0;
}

_ddActionValue mixedOrder(Order order, const _ddActionValue& a, const _ddActionValue& b) {
    if (a.isNullOrUndefined() || b.isNullOrUndefined()) return ddFalseValue;
    if (a.isString() && b.isString()) return resultOf(textsInOrder(order, a, b));
    return numericOrder(order, numberOf(a), numberOf(b));
}

void ddAction_doAdd2(_ddActionContext* context) {
    applyBinary(context, [&](const _ddActionValue& a, const _ddActionValue& b) {
        if (b.isUndefined()) return a;
        if (a.isUndefined()) return b;
        return a.isString() || b.isString() ? concatenate(context, a, b) : resultOf(numberOf(a) + numberOf(b));
    });
}

void ddAction_doStrictEquals(_ddActionContext* context) {
    applyBinary(context, [](const auto& a, const auto& b) { return resultOf(strictlyEqual(a, b)); });
}

void ddAction_doEquals2String(_ddActionContext* context, const _ddActionValue& b) {
    applyUnary(context, [&](const _ddActionValue& a) {
        if (a.isNullOrUndefined()) return ddFalseValue;
        return resultOf(a.isNumber() ? numberOf(a) == numberOf(b) : compareAsTexts(context, a, b) == 0);
    });
}

void ddAction_doLess2String(_ddActionContext* context, const _ddActionValue& b) {
    applyOrderToString(context, Order::Less, b);
}

void ddAction_doGreaterString(_ddActionContext* context, const _ddActionValue& b) {
    applyOrderToString(context, Order::Greater, b);
}

void ddAction_doAdd2String(_ddActionContext* context, const _ddActionValue& b) {
    applyUnary(context, [&](const _ddActionValue& a) { return concatenate(context, a, b); });
}
