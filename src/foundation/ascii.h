// Letters and digits as ASCII has them, whatever locale the host process has set.
#pragma once

#include <algorithm>
#include <iterator>
#include <string_view>

constexpr bool isAsciiDigit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr char asciiLower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char asciiUpper(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr bool equalsIgnoreCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
}

constexpr bool startsWithIgnoreCase(std::string_view text, std::string_view prefix) noexcept {
    return equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

/// The first row of a table whose `name` is the given one without regard to case, or null. Rows are told apart by
/// length before any letter is compared.
template <class Table>
constexpr auto findIgnoreCase(const Table& table, std::string_view name) noexcept -> decltype(std::data(table)) {
    for (const auto& row : table) {
        if (equalsIgnoreCase(row.name, name)) return &row;
    }
    return nullptr;
}
