#include "action/interpreter/operands.h"

#include <algorithm>

#include "action/script_turn.h"

void supplyMissingOperands(_ddActionStack* stack, size_t count) {
    stack->values.insert(stack->values.begin(), count - stack->values.size(), ddNullValue);
}

int compareTexts(std::string_view a, std::string_view b) {
    return ScriptTurn::chargeBytes(std::min(a.size(), b.size())) ? a.compare(b) : 0;
}

_ddActionValue concatenate(_ddActionContext* context, const _ddActionValue& a, const _ddActionValue& b) {
    const ScriptText first = textOf(context, a);
    std::optional<ScriptText> joined = ScriptText::join(first, textOf(context, b));
    return joined ? resultOf(std::move(*joined)) : ddNullValue;
}

int compareAsTexts(_ddActionContext* context, const _ddActionValue& a, const _ddActionValue& b) {
    const ScriptText first = textOf(context, a);
    return compareTexts(first, textOf(context, b));
}
