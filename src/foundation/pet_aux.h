// Small functions on texts, and the wall clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class PetAUX {
public:
    PetAUX() = delete;

    /// The MD5 digest as 32 lower-case hexadecimal digits.
    static std::string GetMsgDigestByMd5L(std::string_view text);

    /// The leading 1 bits of a byte: 0 for ASCII, 1 for a continuation byte, else the length of the UTF-8 sequence.
    static int GetByteNum(unsigned char lead) noexcept;
    /// The length of Unicode2Utf8(units).
    static int GetByteNum(std::u16string_view units) noexcept;

    /// One unit a character, as text fields draw them: a character beyond 16 bits becomes U+FFFD. A byte that starts
    /// no sequence is skipped; a NUL or a sequence that is cut short ends the text.
    static std::u16string Utf82Unicode(std::string_view text);
    /// Encodes each unit by itself; surrogate pairs are not joined.
    static std::string Unicode2Utf8(std::u16string_view units);

    static std::string IToA(int value) { return std::to_string(value); }
    /// The decimal integer that the text starts with, after any white space; 0 when there is none. It saturates.
    static int64_t AToLL(std::string_view text);

    /// The wall clock in milliseconds. It wraps, and it jumps when the user sets the time.
    static int32_t CurrentTimeMillis() noexcept;

    /// Replaces the first occurrence of `pattern`.
    static std::string& replace(std::string& text, std::string_view pattern, std::string_view replacement);
    /// At most `length` bytes from `start`; empty when `start` lies outside the text.
    static std::string substr(std::string_view text, long start, unsigned length);

    /// The library writes no log.
    static void HugeLogs(std::string_view /*tag*/, std::string_view /*text*/) {}
};

constexpr bool StartsWith(std::string_view text, std::string_view prefix) noexcept { return text.starts_with(prefix); }
constexpr bool FirstCharIs(std::string_view text, char c) noexcept { return text.starts_with(c); }
/// -1 when the pattern does not occur.
constexpr int IndexOf(std::string_view text, std::string_view pattern) noexcept {
    const size_t offset = text.find(pattern);
    return offset == text.npos ? -1 : static_cast<int>(offset);
}
constexpr bool Contains(std::string_view text, std::string_view pattern) noexcept {
    return text.find(pattern) != text.npos;
}
constexpr bool ContainsChar(std::string_view text, char c) noexcept { return text.find(c) != text.npos; }
