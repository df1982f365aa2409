// Extension functions: natives that the engine adds to the scripts' global object by name. They run inside the
// interpreter, so under the engine lock and with an engine there.
#pragma once

#include <string>
#include <string_view>

#include "action/object.h"

/// A row of a static table.
struct TExternFunction2 {
    ExternEntry function;
    const char* name;
    /// The declared count of arguments, or kAnyArgumentCount.
    int argc;
};

struct TExternFunction {
    static constexpr size_t kMaxNameLength = 99;

    TExternFunction() = default;
    TExternFunction(ExternEntry entry, std::string_view fullName, int declaredCount)
        : function(entry), name(fullName.substr(0, kMaxNameLength)), argc(declaredCount) {}
    explicit TExternFunction(const TExternFunction2& row) : TExternFunction(row.function, row.name, row.argc) {}

    void SetExternFunction(ExternEntry entry, std::string_view fullName, int declaredCount) {
        *this = TExternFunction(entry, fullName, declaredCount);
    }

    ExternEntry function = nullptr;
    std::string name;
    int argc = 0;
};
