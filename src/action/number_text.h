// Numbers read from texts as the C library reads them in the "C" locale, whatever locale the host process has set and
// however wide its `long` is. Each skips leading white space, takes a sign and stops at the first byte that does not
// fit.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// As strtod, with hexadecimal numbers, "inf" and "nan". Nothing when the text does not begin with a number.
std::optional<double> parseDouble(std::string_view text);

/// As strtoll, saturating; 0 without a number. Base 0 reads "0x" as hexadecimal and a leading "0" as octal.
int64_t parseInteger(std::string_view text, int base = 10);
