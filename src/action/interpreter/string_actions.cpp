#include "action/interpreter/string_actions.h"

#include "action/interpreter/operands.h"

void ddAction_doStringEquals(_ddActionContext* context) {
    applyBinary(context, [&](const auto& a, const auto& b) { return resultOf(compareAsTexts(context, a, b) == 0); });
}

void ddAction_doStringLess(_ddActionContext* context) {
    applyBinary(context, [&](const auto& a, const auto& b) { return resultOf(compareAsTexts(context, a, b) < 0); });
}

void ddAction_doStringAdd(_ddActionContext* context) {
    applyBinary(context, [&](const auto& a, const auto& b) { return concatenate(context, a, b); });
}

void ddAction_doStringLength(_ddActionContext* context) {
    applyUnary(context, [&](const auto& a) { return resultOf(static_cast<int32_t>(textOf(context, a).size())); });
}

void ddAction_doStringExtract(_ddActionContext* context) {
    const int32_t count = popInt(context);
    const int32_t index = popInt(context);
    applyUnary(context, [&](const _ddActionValue& string) {
        const ScriptText text = textOf(context, string);
        if (count <= 0 || index < 0 || static_cast<size_t>(index) >= text.size()) return ddNullValue;
        return dd_newActionValue_string(text.view().substr(index, count));
    });
}

void ddAction_doCharToAscii(_ddActionContext* context) {
    applyUnary(context, [&](const _ddActionValue& a) {
        return dd_newActionValue_int(static_cast<uint8_t>(*textOf(context, a).c_str()));
    });
}

void ddAction_doAsciiToChar(_ddActionContext* context) {
    applyUnary(context, [](const _ddActionValue& a) {
        const char text[] = {static_cast<char>(intOf(a)), '\0'};
        return dd_newActionValue_string(text);
    });
}

void ddAction_doToString(_ddActionContext* context) {
    applyUnary(context, [&](const auto& a) { return resultOf(textOf(context, a)); });
}

void ddAction_doTypeOf(_ddActionContext* context) {
    applyUnary(context, [](const auto& a) { return dd_newActionValue_string(ddActionValue_getTypeName(a)); });
}
