// The operand stack of one context. Taking from an empty stack gives null, so no action fails for lack of operands.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "action/value.h"

struct _ddActionStack {
    /// The top is the last.
    std::vector<_ddActionValue> values;
};

inline int ddActionStack_count(const _ddActionStack* stack) noexcept { return static_cast<int>(stack->values.size()); }

/// A count of values that a script asks for, cut to those that are there. A negative one is 0.
inline int ddActionStack_available(const _ddActionStack* stack, int count) noexcept {
    return std::clamp(count, 0, ddActionStack_count(stack));
}

inline void ddActionStack_push(_ddActionStack* stack, _ddActionValue value) {
    stack->values.push_back(std::move(value));
}

inline _ddActionValue ddActionStack_pop(_ddActionStack* stack) noexcept {
    if (stack->values.empty()) return {};
    _ddActionValue top = std::move(stack->values.back());
    stack->values.pop_back();
    return top;
}

/// Good until the stack changes.
inline const _ddActionValue& ddActionStack_top(const _ddActionStack* stack) noexcept {
    return stack->values.empty() ? ddNullValue : stack->values.back();
}

/// Discards up to `count` values from the top down.
inline void ddActionStack_drop(_ddActionStack* stack, int count) noexcept {
    for (; count > 0 && !stack->values.empty(); --count) stack->values.pop_back();
}

/// The storage stays for the next use.
inline void ddActionStack_clear(_ddActionStack* stack) noexcept {
    while (!stack->values.empty()) stack->values.pop_back();
}

inline void ddActionStack_init(_ddActionStack* stack) noexcept { ddActionStack_clear(stack); }
