#pragma once

/// Marks the stretches of work that are worth timing. The library writes no log, so the marks cost nothing.
class CTimeLogger {
public:
    void BeginTime() const {}
    void EndTime(const char* /*label*/, int /*level*/) const {}
    void LogTime(const char* /*label*/, int /*level*/) const {}
    void BeginMemory() const {}
    void EndMemory(const char* /*label*/, int /*level*/) const {}
    void ResetLog(bool /*enabled*/) const {}
};

inline constexpr CTimeLogger FlashTLogger{};
