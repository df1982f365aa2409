#include "foundation/PetThread/assertion.h"

#include <cstdlib>

namespace common_base {

void Assert(bool result, const char* function, const char* file, int line, const char* expression) noexcept {
    if (result) return;
    LogAssert(function, file, line, expression);
    Break();
}

void LogAssert(const char* /*function*/, const char* /*file*/, int /*line*/, const char* /*expression*/) noexcept {}

void Break() noexcept { std::abort(); }

}  // namespace common_base
