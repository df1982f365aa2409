// Strict conversion between UTF-8 and UTF-16. What is invalid on either side becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr int utf8Length(char32_t character) noexcept {
    return character < 0x80 ? 1 : character < 0x800 ? 2 : character < 0x10000 ? 3 : 4;
}

/// Encodes any number up to 0x10FFFF, a surrogate too.
void appendUtf8(std::string& text, char32_t character);

std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view units);
