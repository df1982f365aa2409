/*
 * Moves, mirrors, resizes and cuts rectangles. The operations that compute new sides do so in 64
 * bits and pass them through withSides, which returns an empty rectangle untouched and brings the
 * sides back into 32 bits. Intersection looks for a gap first and then leaves the cutting to
 * ddRect_constrain.
 */
#include "graphics/rect.h"

namespace {

/// The rectangle with the given sides in place of those of `r`, unless `r` is empty.
_ddRect withSides(const _ddRect& r, int64_t xmin, int64_t xmax, int64_t ymin, int64_t ymax) {
    if (ddRect_isEmpty(r)) return r;
    return {clampCoordinate(xmin), clampCoordinate(xmax), clampCoordinate(ymin), clampCoordinate(ymax)};
}

}  // namespace

std::unique_ptr<_ddRect> dd_makepRect(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax) {
    return std::make_unique<_ddRect>(dd_makeRect(xmin, xmax, ymin, ymax));
}

_ddRect ddRect_intersectRect(const _ddRect& r1, const _ddRect& r2) {
    if (ddRect_isEmpty(r1)) return r1;
    if (ddRect_isEmpty(r2)) return r2;
    // ddRect_constrain would turn a gap into crossed sides: 0 to 10 cut to 20 to 30 gives an xmin
    // of 20 and an xmax of 10. The comparisons are strict, so a shared side still counts.
    if (r2.xmax < r1.xmin || r1.xmax < r2.xmin || r2.ymax < r1.ymin || r1.ymax < r2.ymin) return ddInvalidRect;
    return ddRect_constrain(r1, r2);
}

bool ddRect_isContainRect(const _ddRect& outer, const _ddRect& inner) {
    // Comes before the test of `outer`, so an empty rectangle contains another empty one.
    if (ddRect_isEmpty(inner)) return true;
    return !ddRect_isEmpty(outer) && outer.xmin <= inner.xmin && inner.xmax <= outer.xmax && outer.ymin <= inner.ymin &&
           inner.ymax <= outer.ymax;
}

void ddRect_constrainPoint(const _ddRect& r, int32_t* x, int32_t* y) {
    if (ddRect_isEmpty(r)) return;
    // Not std::clamp: a script may give the sides in the wrong order.
    *x = *x < r.xmin ? r.xmin : std::min(*x, r.xmax);
    *y = *y < r.ymin ? r.ymin : std::min(*y, r.ymax);
}

_ddRect ddRect_constrain(const _ddRect& r, const _ddRect& bounds) {
    if (ddRect_isEmpty(r)) return r;
    return {std::max(r.xmin, bounds.xmin), std::min(r.xmax, bounds.xmax), std::max(r.ymin, bounds.ymin),
            std::min(r.ymax, bounds.ymax)};
}

_ddRect ddRect_grow(const _ddRect& r, int32_t margin) {
    const int64_t by = margin;
    // A negative margin shrinks, and can cross the sides: 0 to 10 with -6 becomes 6 to 4, which
    // does not count as empty.
    return withSides(r, r.xmin - by, r.xmax + by, r.ymin - by, r.ymax + by);
}

_ddRect ddRect_setSize(const _ddRect& r, int32_t width, int32_t height) {
    return withSides(r, r.xmin, width > 0 ? int64_t{r.xmin} + width : r.xmax, r.ymin,
                     height > 0 ? int64_t{r.ymin} + height : r.ymax);
}

_ddRect ddRect_displace(const _ddRect& r, int32_t dx, int32_t dy) {
    const int64_t x = dx, y = dy;
    return withSides(r, x + r.xmin, x + r.xmax, y + r.ymin, y + r.ymax);
}

_ddRect ddRect_XTurnMove(const _ddRect& r, int32_t dx, int32_t dy) {
    const int64_t x = dx, y = dy;
    // Mirroring swaps the sides, so the old xmax yields the new xmin: 2 to 5 with a dx of 10
    // becomes 5 to 8.
    return withSides(r, x - r.xmax, x - r.xmin, y + r.ymin, y + r.ymax);
}

_ddRect ddRect_YTurnMove(const _ddRect& r, int32_t dx, int32_t dy) {
    const int64_t x = dx, y = dy;
    return withSides(r, x + r.xmin, x + r.xmax, y - r.ymax, y - r.ymin);
}

_ddRect ddRect_XYTurnMove(const _ddRect& r, int32_t dx, int32_t dy) {
    const int64_t x = dx, y = dy;
    return withSides(r, x - r.xmax, x - r.xmin, y - r.ymax, y - r.ymin);
}
