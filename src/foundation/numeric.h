// Arithmetic on numbers that content supplies: it wraps or saturates on purpose and is never undefined.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

/// Truncates toward zero and clamps to the range of Int. NaN gives 0.
template <std::integral Int>
constexpr Int saturate(double value) noexcept {
    using Range = std::numeric_limits<Int>;
    if (value >= static_cast<double>(Range::max())) return Range::max();
    if (value > static_cast<double>(Range::min())) return static_cast<Int>(value);
    return value < 0 ? Range::min() : 0;
}

constexpr int32_t clampToInt32(int64_t value) noexcept {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

/// floor(value + 0.5), saturated: how every real number becomes a coordinate or a factor.
inline int32_t nearest(double value) noexcept { return saturate<int32_t>(std::floor(value + 0.5)); }

constexpr int32_t wrappingAdd(int32_t a, int32_t b) noexcept { return static_cast<int32_t>(int64_t{a} + b); }
constexpr int32_t wrappingSubtract(int32_t a, int32_t b) noexcept { return static_cast<int32_t>(int64_t{a} - b); }
constexpr int32_t wrappingMultiply(int32_t a, int32_t b) noexcept { return static_cast<int32_t>(int64_t{a} * b); }
