// The thread layer's assertions. They guard against programming errors only, and are on in every build.
#pragma once

namespace common_base {

/// Ends the process unless `result` holds.
void Assert(bool result, const char* function, const char* file, int line, const char* expression) noexcept;

/// Writes nothing; its arguments are there for a debugger.
void LogAssert(const char* function, const char* file, int line, const char* expression) noexcept;
[[noreturn]] void Break() noexcept;

}  // namespace common_base

#define PET_ASSERT(condition) \
    common_base::Assert(static_cast<bool>(condition), __func__, __FILE_NAME__, __LINE__, #condition)
