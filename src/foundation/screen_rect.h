// Points, sizes and rectangles in whole screen pixels, as the host gives them.
#pragma once

#include <cstdint>

#include "foundation/numeric.h"

struct TPoint {
    int32_t x = 0;
    int32_t y = 0;

    constexpr TPoint() = default;
    constexpr TPoint(int32_t newX, int32_t newY) noexcept : x(newX), y(newY) {}

    constexpr void SetXY(int32_t newX, int32_t newY) noexcept { *this = {newX, newY}; }
    constexpr bool operator==(const TPoint&) const = default;
};

struct TSize {
    int32_t width = 0;
    int32_t height = 0;

    constexpr TSize() = default;
    constexpr TSize(int32_t newWidth, int32_t newHeight) noexcept : width(newWidth), height(newHeight) {}

    constexpr bool operator==(const TSize&) const = default;
};

struct TRect {
    TPoint topLeft;
    TPoint bottomRight;

    constexpr TRect() = default;
    constexpr TRect(TPoint first, TPoint last) noexcept : topLeft(first), bottomRight(last) {}
    constexpr TRect(int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept
        : topLeft(left, top), bottomRight(right, bottom) {}

    /// Never negative, whichever way round the corners lie.
    constexpr int32_t Width() const noexcept { return distance(topLeft.x, bottomRight.x); }
    constexpr int32_t Height() const noexcept { return distance(topLeft.y, bottomRight.y); }

    constexpr void SetWidth(int32_t width) noexcept { bottomRight.x = clampToInt32(int64_t{topLeft.x} + width); }
    constexpr void SetHeight(int32_t height) noexcept { bottomRight.y = clampToInt32(int64_t{topLeft.y} + height); }
    constexpr void SetSize(TSize size) noexcept {
        SetWidth(size.width);
        SetHeight(size.height);
    }

    constexpr bool operator==(const TRect&) const = default;

private:
    static constexpr int32_t distance(int64_t a, int64_t b) noexcept { return clampToInt32(a < b ? b - a : a - b); }
};
