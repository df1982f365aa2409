// Fixed point with ten fraction bits: 1024 is the factor 1.0, and one pixel of position or length.
#pragma once

#include <cstdint>

#include "foundation/numeric.h"

inline constexpr int kFixedShift = 10;
inline constexpr int32_t kFixedOne = 1 << kFixedShift;
inline constexpr int32_t kFixedFraction = kFixedOne - 1;
inline constexpr int32_t kTwipsPerPixel = 20;

/// The greatest coordinate is the last whole pixel, so that none is mistaken for the mark of the empty rectangle.
inline constexpr int32_t kMaxCoordinate = INT32_MAX & ~kFixedFraction;

constexpr int32_t clampCoordinate(int64_t value) noexcept {
    return static_cast<int32_t>(std::clamp<int64_t>(value, -kMaxCoordinate, kMaxCoordinate));
}

constexpr int32_t pixelsToFixed(int64_t pixels) noexcept { return clampCoordinate(pixels * kFixedOne); }
/// Truncates toward zero.
constexpr int32_t twipsToFixed(int64_t twips) noexcept { return clampCoordinate(twips * kFixedOne / kTwipsPerPixel); }
/// The pixel that a coordinate lies in.
constexpr int32_t wholePixel(int32_t coordinate) noexcept { return coordinate >> kFixedShift; }
constexpr float fixedToFloat(int32_t value) noexcept { return static_cast<float>(value) / kFixedOne; }
constexpr double fixedToDouble(int32_t value) noexcept { return static_cast<double>(value) / kFixedOne; }
inline int32_t doubleToFixed(double value) noexcept { return nearest(value * kFixedOne); }

/// The product, rounded toward minus infinity.
constexpr int64_t fixedMultWide(int32_t a, int32_t b) noexcept { return (int64_t{a} * b) >> kFixedShift; }

/// The same cut to 32 bits.
constexpr int32_t fixed_mult(int32_t a, int32_t b) noexcept { return static_cast<int32_t>(fixedMultWide(a, b)); }

/// The quotient in single precision, rounded and saturated; 0 for a divisor of 0.
inline int32_t fixed_divide(int32_t a, int32_t b) noexcept {
    if (a == 0 || b == 0) return 0;
    return nearest(fixedToFloat(a) / fixedToFloat(b) * kFixedOne);
}

/// floor(sqrt(value)) << 5: the root of a fixed-point number.
inline int32_t fixed_sqrt(uint32_t value) noexcept {
    return static_cast<int32_t>(std::sqrt(static_cast<double>(value))) << (kFixedShift / 2);
}
