// The one argument frame. Every native makes one before anything else, so the stack stays balanced on every path.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "action/object.h"

class NativeArgs {
public:
    /// Takes the `declaredCount` values off the context's stack; all `argc` for kAnyArgumentCount.
    NativeArgs(_ddActionContext* context, int argc, int declaredCount);
    NativeArgs(const NativeArgs&) = delete;
    NativeArgs& operator=(const NativeArgs&) = delete;

    /// How many arguments the script gave.
    int count() const noexcept { return count_; }
    /// The values taken, the first argument first.
    std::span<const _ddActionValue> all() const noexcept { return values_; }

    _ddActionContext* context() const noexcept { return context_; }

    /// Undefined beyond the values taken.
    const _ddActionValue& operator[](int index) const noexcept {
        return static_cast<size_t>(index) < values_.size() ? values_[index] : ddUndefValue;
    }

    int32_t intAt(int index) const { return ddActionValue_getIntValue((*this)[index]); }
    double numberAt(int index) const { return ddActionValue_getDoubleValue((*this)[index]); }
    bool booleanAt(int index) const { return ddActionValue_getBooleanValue((*this)[index]); }
    /// May run a script's "toString": convert arguments before looking up what a script could take away.
    ScriptText textAt(int index) const { return ddActionValue_getStringValue_release(context_, (*this)[index]); }

private:
    static constexpr size_t kInlineValues = 6;

    _ddActionContext* context_;
    int count_;
    std::array<_ddActionValue, kInlineValues> few_;
    std::vector<_ddActionValue> many_;
    std::span<const _ddActionValue> values_;
};

template <class Record>
Record* instanceFor(_ddActionValue (*)(Record&, const NativeArgs&), _ddActionObject* self) noexcept {
    return instanceOf<Record>(self);
}

/// A row of a class's table, for a member that is written as `meaning(Record& instance, const NativeArgs& args)`. Any
/// other `this` is answered with undefined.
template <auto meaning, int declaredCount>
constexpr NativeMethod instanceMember(const char* name) {
    const NativeEntry entry = [](_ddActionObject* self, _ddActionContext* context, int argc) {
        const NativeArgs args(context, argc, declaredCount);
        auto* instance = instanceFor(meaning, self);
        return instance ? meaning(*instance, args) : ddUndefValue;
    };
    return {name, entry, declaredCount};
}
