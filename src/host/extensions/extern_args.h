// What an extension function is given. It is written against this view, and goes into its table through `externEntry`:
//
//     _ddActionValue Extern_setDisplay(const ExternArgs& args);
//     {externEntry<Extern_setDisplay>, "setDisplay", 2},
#pragma once

#include <algorithm>
#include <optional>

#include "action/object.h"

class ExternArgs {
public:
    ExternArgs(const _ddActionValue* arguments, int argc) noexcept : arguments_(arguments), count_(argc) {}

    int count() const noexcept { return count_; }
    /// Undefined beyond the arguments given.
    const _ddActionValue& operator[](int index) const noexcept {
        return index < count_ ? arguments_[index] : ddUndefValue;
    }
    /// The object that the function was called on.
    const _ddActionValue& self() const noexcept { return arguments_[count_]; }

    /// The text of a string, which lasts for the call; null for any other value.
    const char* stringAt(int index) const noexcept {
        return (*this)[index].isString() ? (*this)[index].asText().c_str() : nullptr;
    }
    /// Null for an empty string too.
    const char* filledStringAt(int index) const noexcept {
        const char* text = stringAt(index);
        return text && *text ? text : nullptr;
    }
    bool startsWithStrings(int count) const noexcept {
        return count <= count_ &&
               std::all_of(arguments_, arguments_ + count, [](auto& value) { return value.isString(); });
    }
    /// None for any value but an int.
    std::optional<int32_t> intAt(int index) const noexcept {
        return (*this)[index].isInt() ? std::optional((*this)[index].asInt()) : std::nullopt;
    }
    /// The string form of any value. No script runs for it.
    ScriptText textAt(int index) const { return ddActionValue_getStringValue(nullptr, (*this)[index]); }

private:
    const _ddActionValue* arguments_;
    int count_;
};

template <_ddActionValue (*function)(const ExternArgs&)>
_ddActionValue externEntry(const _ddActionValue* arguments, int argc) {
    return function(ExternArgs(arguments, argc));
}
