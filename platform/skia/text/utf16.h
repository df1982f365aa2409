#pragma once

#include <string_view>

/// Takes the first character off a text that is not empty. Half a surrogate pair stands for itself.
inline char32_t takeCharacter(std::u16string_view& text) {
    const char32_t first = text.front();
    text.remove_prefix(1);
    if ((first & 0xFC00) != 0xD800 || text.empty() || (text.front() & 0xFC00) != 0xDC00) return first;
    const char32_t second = text.front();
    text.remove_prefix(1);
    return 0x10000 + ((first & 0x3FF) << 10 | (second & 0x3FF));
}
