// Rectangles hold their left and top edges and not their right and bottom ones.
#pragma once

#include <algorithm>
#include <cstdint>

#include "skia/sk_types.h"

struct SkIRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const SkIRect&) const = default;

    bool isEmpty() const { return left >= right || top >= bottom; }
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }

    bool contains(const SkIRect& other) const {
        return left <= other.left && top <= other.top && right >= other.right && bottom >= other.bottom;
    }

    /// Keeps what also lies in `other`. False when that is nothing.
    bool intersect(const SkIRect& other) {
        *this = {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                 std::min(bottom, other.bottom)};
        return !isEmpty();
    }
};

struct SkRect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    bool operator==(const SkRect&) const = default;

    /// Also true when an edge is not a number.
    bool isEmpty() const { return !(left < right && top < bottom); }

    /// The whole pixels that the rectangle touches. Edges saturate at ±2^29, so a width always fits an int.
    SK_API SkIRect roundOut() const;
};
