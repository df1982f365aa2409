// The String class: a text as an object. Lengths and positions count bytes, not characters.
#pragma once

#include "action/function.h"

struct ddActionString final : _ddActionObject {
    static constexpr ObjectKind kKind = ObjectKind::String;
    ddActionString();

    int length() const noexcept { return static_cast<int>(text.size()); }

    ScriptText text;
};

extern _ddActionClass* ddActionStringClass;

Ref<_ddActionFunction> dd_initStringClass();

Ref<ddActionString> dd_newActionString(ScriptText text);
