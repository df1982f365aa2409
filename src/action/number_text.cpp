/*
 * Parses numbers independently of the process locale, charging ScriptTurn for the text's length
 * except for doubles short enough for a stack buffer.
 */
#include "action/number_text.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <string>

#include "action/script_turn.h"
#include "foundation/ascii.h"

namespace {

std::optional<double> parseTerminated(const char* text) {
    static const locale_t kPlainLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    char* end = nullptr;
    const double value = strtod_l(text, &end, kPlainLocale);
    return end == text ? std::nullopt : std::optional(value);
}

}  // namespace

std::optional<double> parseDouble(std::string_view text) {
    // strtod_l needs a terminated text and a view has no terminator; up to 63 characters fit here
    // without an allocation.
    char buffer[64];
    if (text.size() < sizeof buffer) {
        *std::copy(text.begin(), text.end(), buffer) = '\0';
        return parseTerminated(buffer);
    }
    if (!ScriptTurn::chargeBytes(text.size())) return std::nullopt;
    return parseTerminated(std::string(text).c_str());
}

int64_t parseInteger(std::string_view text, int base) {
    if (!ScriptTurn::chargeBytes(text.size())) return 0;
    // For a text of nothing but white space the search gives npos, which min turns into the full
    // length.
    text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    if ((base == 0 || base == 16) && startsWithIgnoreCase(text, "0x")) {
        text.remove_prefix(2);
        base = 16;
    } else if (base == 0) {
        base = text.starts_with('0') ? 8 : 10;
    }

    uint64_t magnitude = 0;
    const std::errc error = std::from_chars(text.data(), text.data() + text.size(), magnitude, base).ec;
    // "-9223372036854775808" has a magnitude one above INT64_MAX and so comes out here as
    // INT64_MIN, its exact value. Without digits the magnitude stays 0.
    if (error == std::errc::result_out_of_range || magnitude > INT64_MAX) return negative ? INT64_MIN : INT64_MAX;
    return negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
}
