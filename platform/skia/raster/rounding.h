// From real numbers to whole pixels. Coordinates saturate, and what is not a number becomes the lowest value.
#pragma once

#include <cmath>

#include "skia/sk_rect.h"

/// Unlike std::clamp, never answers NaN.
template <class Real>
constexpr Real pin(Real value, Real low, Real high) {
    const Real raised = value > low ? value : low;
    return raised < high ? raised : high;
}

/// For a value that is known to be small and not negative. Unlike std::lround, it vectorises.
inline int32_t roundSmall(float value) {
    return static_cast<int32_t>(value + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
}

inline int32_t toCoordinate(float whole) {
    constexpr float kLimit = 1 << 29;
    return static_cast<int32_t>(pin(whole, -kLimit, kLimit));
}

/// The first pixel whose centre is not before the edge.
inline int32_t nearestPixel(float edge) { return toCoordinate(std::ceil(edge - 0.5f)); }

/// The pixels whose centres lie in the rectangle.
inline SkIRect nearestPixels(const SkRect& rect) {
    if (rect.isEmpty()) return {};
    return {nearestPixel(rect.left), nearestPixel(rect.top), nearestPixel(rect.right), nearestPixel(rect.bottom)};
}

inline SkRect toRect(const SkIRect& rect) {
    return {static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right),
            static_cast<float>(rect.bottom)};
}
