#include "foundation/utf8.h"

#include <bit>
#include <cstdint>

namespace {

constexpr char32_t kFirstHighSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kFirstPaired = 0x10000;
constexpr char32_t kLastCharacter = 0x10FFFF;

constexpr bool isHighSurrogate(char32_t unit) { return (unit & ~0x3FFu) == kFirstHighSurrogate; }
constexpr bool isLowSurrogate(char32_t unit) { return (unit & ~0x3FFu) == kFirstLowSurrogate; }
constexpr bool isSurrogate(char32_t unit) { return isHighSurrogate(unit) || isLowSurrogate(unit); }

// A sequence that breaks off takes no byte of what follows it.
char32_t takeCharacter(std::string_view& text) {
    const auto lead = static_cast<uint8_t>(text.front());
    text.remove_prefix(1);
    const int length = std::countl_one(lead);
    if (length == 0) return lead;
    if (length == 1 || length > 4) return kReplacementCharacter;

    char32_t character = lead & (0x7Fu >> length);
    for (int i = 1; i < length; ++i) {
        if (text.empty() || (text.front() & 0xC0) != 0x80) return kReplacementCharacter;
        character = character << 6 | (text.front() & 0x3Fu);
        text.remove_prefix(1);
    }
    const bool valid = utf8Length(character) == length && character <= kLastCharacter && !isSurrogate(character);
    return valid ? character : kReplacementCharacter;
}

}  // namespace

void appendUtf8(std::string& text, char32_t character) {
    constexpr uint8_t kLeadBits[] = {0x00, 0xC0, 0xE0, 0xF0};
    int continuations = utf8Length(character) - 1;
    text += static_cast<char>(kLeadBits[continuations] | character >> (6 * continuations));
    while (continuations-- > 0) text += static_cast<char>(0x80 | (character >> (6 * continuations) & 0x3F));
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string units;
    units.reserve(text.size());
    while (!text.empty()) {
        const char32_t character = takeCharacter(text);
        if (character < kFirstPaired) {
            units += static_cast<char16_t>(character);
        } else {
            units += static_cast<char16_t>(kFirstHighSurrogate + ((character - kFirstPaired) >> 10));
            units += static_cast<char16_t>(kFirstLowSurrogate + (character & 0x3FF));
        }
    }
    return units;
}

std::string utf16ToUtf8(std::u16string_view units) {
    std::string text;
    text.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t character = units[i];
        if (isHighSurrogate(character) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            character = kFirstPaired + ((character - kFirstHighSurrogate) << 10) + (units[++i] - kFirstLowSurrogate);
        }
        appendUtf8(text, isSurrogate(character) ? kReplacementCharacter : character);
    }
    return text;
}
