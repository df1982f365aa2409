// Rectangles in 1/1024 pixel, bounds inclusive. The empty rectangle stays empty through every operation, and a side
// that would overflow saturates.
#pragma once

#include <memory>

#include "graphics/fixed.h"

/// Empty unless given its sides.
struct _ddRect {
    static constexpr int32_t kEmptyMark = INT32_MAX;

    int32_t xmin = kEmptyMark;
    int32_t xmax = 0;
    int32_t ymin = 0;
    int32_t ymax = 0;

    constexpr bool operator==(const _ddRect&) const = default;
};

inline constexpr _ddRect ddInvalidRect;

constexpr _ddRect dd_makeRect(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax) {
    return {xmin, xmax, ymin, ymax};
}
std::unique_ptr<_ddRect> dd_makepRect(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax);

/// The rectangle of width x height whole pixels whose first pixel is (x, y).
constexpr _ddRect dd_makePixelRect(int x, int y, int width, int height) {
    return {pixelsToFixed(x), pixelsToFixed(int64_t{x} + width), pixelsToFixed(y), pixelsToFixed(int64_t{y} + height)};
}

constexpr bool ddRect_isEmpty(const _ddRect& r) { return r.xmin == _ddRect::kEmptyMark; }
constexpr bool ddRect_isEqual(const _ddRect& r1, const _ddRect& r2) { return r1 == r2; }

constexpr int32_t ddRect_getWidth(const _ddRect& r) {
    return ddRect_isEmpty(r) ? 0 : clampToInt32(int64_t{r.xmax} - r.xmin);
}
constexpr int32_t ddRect_getHeight(const _ddRect& r) {
    return ddRect_isEmpty(r) ? 0 : clampToInt32(int64_t{r.ymax} - r.ymin);
}

constexpr bool ddRect_containsPoint(const _ddRect& r, int32_t x, int32_t y) {
    return !ddRect_isEmpty(r) && r.xmin <= x && x <= r.xmax && r.ymin <= y && y <= r.ymax;
}

/// The union.
constexpr _ddRect ddRect_containRect(const _ddRect& r1, const _ddRect& r2) {
    if (ddRect_isEmpty(r2)) return r1;
    if (ddRect_isEmpty(r1)) return r2;
    return {std::min(r1.xmin, r2.xmin), std::max(r1.xmax, r2.xmax), std::min(r1.ymin, r2.ymin),
            std::max(r1.ymax, r2.ymax)};
}

/// The rectangle grown to hold the point.
constexpr _ddRect ddRect_containPoint(const _ddRect& r, int32_t x, int32_t y) {
    return ddRect_containRect(r, {clampCoordinate(x), x, y, y});
}

/// Rounded outward to whole pixels.
constexpr _ddRect ddRect_integerRect(const _ddRect& r) {
    if (ddRect_isEmpty(r)) return r;
    const auto up = [](int32_t v) { return (std::min(v, kMaxCoordinate) + kFixedFraction) & ~kFixedFraction; };
    return {r.xmin & ~kFixedFraction, up(r.xmax), r.ymin & ~kFixedFraction, up(r.ymax)};
}

/// Whether the point lies within the rectangle rounded outward to whole pixels.
constexpr bool ddRect_pixelsContainPoint(const _ddRect& r, int32_t x, int32_t y) {
    return ddRect_containsPoint(ddRect_integerRect(r), x, y);
}

/// Whether the two overlap or touch once both are rounded outward to whole pixels.
constexpr bool ddRect_intersectsRect(const _ddRect& r1, const _ddRect& r2) {
    if (ddRect_isEmpty(r1) || ddRect_isEmpty(r2)) return false;
    const _ddRect a = ddRect_integerRect(r1);
    const _ddRect b = ddRect_integerRect(r2);
    return b.xmax >= a.xmin && a.xmax >= b.xmin && b.ymax >= a.ymin && a.ymax >= b.ymin;
}

/// The exact intersection. Rectangles that only touch intersect in a line.
_ddRect ddRect_intersectRect(const _ddRect& r1, const _ddRect& r2);

/// Whether `inner` is empty or lies inside `outer`.
bool ddRect_isContainRect(const _ddRect& outer, const _ddRect& inner);

/// Clamps the point into the rectangle, unless that is empty.
void ddRect_constrainPoint(const _ddRect& r, int32_t* x, int32_t* y);

/// Cuts each side to `bounds`, without asking whether anything is left.
_ddRect ddRect_constrain(const _ddRect& r, const _ddRect& bounds);

/// Grown by `margin` on every side.
_ddRect ddRect_grow(const _ddRect& r, int32_t margin);

/// Keeps the top-left corner. A width or height that is not positive leaves that side as it is.
_ddRect ddRect_setSize(const _ddRect& r, int32_t width, int32_t height);

_ddRect ddRect_displace(const _ddRect& r, int32_t dx, int32_t dy);

/// Mirrored about x = 0, y = 0 or both, then moved.
_ddRect ddRect_XTurnMove(const _ddRect& r, int32_t dx, int32_t dy);
_ddRect ddRect_YTurnMove(const _ddRect& r, int32_t dx, int32_t dy);
_ddRect ddRect_XYTurnMove(const _ddRect& r, int32_t dx, int32_t dy);

/// A place for a breakpoint: nothing is logged.
inline void ddRect_dump(const _ddRect&) {}
