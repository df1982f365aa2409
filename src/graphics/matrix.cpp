/*
 * Builds, compares, combines and inverts matrices that take x to a x + b y + tx and y to c x + d y
 * + ty. Multiplying and mapping forward share dot, which shifts each product down, and then
 * saturate. Mapping points back instead keeps exact numerators in Wide and rounds once in
 * nearestQuotient. ddMatrix_invert is a separate path in single precision, so its matrix need not
 * give the same points as ddMatrix_apply_inverse. The setters write a column from a scale and an
 * angle, and the rotation getters read that angle back.
 */
#include "graphics/matrix.h"

#include <cstdlib>
#include <utility>

namespace {

// Widened first, since the negative of INT32_MIN does not fit in 32 bits.
int32_t negated(int32_t value) { return clampToInt32(-int64_t{value}); }
int32_t magnitude(int32_t value) { return value < 0 ? negated(value) : value; }

/// p x + q y, each product rounded by itself.
int64_t dot(int32_t p, int32_t x, int32_t q, int32_t y) { return fixedMultWide(p, x) + fixedMultWide(q, y); }

// Allows a difference of 1/1024, so that terms which were rounded differently still count as
// equal.
bool nearlyEqual(int64_t p, int64_t q) { return std::abs(p - q) <= 1; }
// The offset is not looked at: a matrix that only has tx and ty counts as unset.
bool isUnset(const _ddMatrix& m) { return (m.a | m.b | m.c | m.d) == 0; }

/// Whether a row of `now` is that of `old` times `sign`.
bool sameXRow(const _ddMatrix& old, const _ddMatrix& now, int64_t sign) {
    return nearlyEqual(sign * old.a, now.a) && nearlyEqual(sign * old.b, now.b);
}
bool sameYRow(const _ddMatrix& old, const _ddMatrix& now, int64_t sign) {
    return nearlyEqual(sign * old.c, now.c) && nearlyEqual(sign * old.d, now.d);
}

template <auto mapPoint>
_ddRect boxOfCorners(const _ddMatrix& m, const _ddRect& rect) {
    // An empty rectangle is marked by its coordinates, so they must not be mapped as if they were
    // corners.
    if (ddRect_isEmpty(rect)) return rect;
    _ddRect box;
    // A turn or skew can make a different corner the extreme one on each side, so all four are
    // mapped.
    for (const int32_t cornerY : {rect.ymin, rect.ymax}) {
        for (const int32_t cornerX : {rect.xmin, rect.xmax}) {
            int32_t x = cornerX, y = cornerY;
            mapPoint(m, &x, &y);
            box = ddRect_containPoint(box, x, y);
        }
    }
    return box;
}

// The column (a, c) is where the unit step along x lands. ddMatrix_rotationX reads the angle back
// from it.
void setXAxis(_ddMatrix* target, double scale, double angle) {
    target->a = doubleToFixed(std::cos(angle) * scale);
    target->c = doubleToFixed(std::sin(angle) * scale);
}

void setYAxis(_ddMatrix* target, double scale, double angle) {
    // The y axis at angle 0 points along +y, so turning it by the angle gives (-sine, cosine).
    target->b = negated(doubleToFixed(std::sin(angle) * scale));
    target->d = doubleToFixed(std::cos(angle) * scale);
}

// The angle by which the y axis departs from a right angle to the x axis; 0 for a pure rotation.
double skewOf(const _ddMatrix& m) { return ddMatrix_rotationY(m) - ddMatrix_rotationX(m); }

/// A two's complement integer of 128 bits, made of halves so that every target has it: the exact numerators of the
/// inverse mapping reach 2^74.
struct Wide {
    uint64_t high = 0;
    uint64_t low = 0;
};

Wide widen(int64_t value) { return {value < 0 ? ~uint64_t{0} : 0, static_cast<uint64_t>(value)}; }
// The comparison is the borrow: it is 1 when the low halves wrap around.
Wide difference(Wide p, Wide q) { return {p.high - q.high - (p.low < q.low), p.low - q.low}; }
bool isNegative(Wide value) { return value.high >> 63 != 0; }

/// 1024 (p u - q v), exactly. A 32-bit factor times a 33-bit difference of coordinates stays below 2^63.
Wide scaledCross(int32_t p, int64_t u, int32_t q, int64_t v) {
    const Wide cross = difference(widen(p * u), widen(q * v));
    // Cross product and determinant both carry 20 fraction bits, which cancel in the division; the
    // factor 1024 puts the result back into fixed point. The top 10 bits of the low half move into
    // the high half.
    return {cross.high << kFixedShift | cross.low >> (64 - kFixedShift), cross.low << kFixedShift};
}

/// m >> 31, which fits in 64 bits for every numerator of the inverse mapping.
uint64_t shiftedOut(Wide m) { return m.high << 33 | m.low >> 31; }

/// m / v and its remainder, for a quotient below 2^31 and a divisor below 2^63.
std::pair<uint64_t, uint64_t> divide(Wide m, uint64_t v) {
    if (m.high == 0) return {m.low / v, m.low % v};
    // Long division, one bit at a time from m >> 31, which is below v: twice the remainder stays below 2^64.
    uint64_t remainder = shiftedOut(m);
    uint64_t quotient = 0;
    // Brings in the 31 low bits that shiftedOut left off, one quotient bit for each.
    for (int bit = 30; bit >= 0; --bit) {
        remainder = remainder << 1 | (m.low >> bit & 1);
        quotient <<= 1;
        if (remainder >= v) {
            remainder -= v;
            quotient |= 1;
        }
    }
    return {quotient, remainder};
}

/// numerator / divisor as `nearest` rounds it, halves up, saturated to the coordinates. The divisor is not 0, and lies
/// within 2^63 as every determinant does.
int32_t nearestQuotient(Wide numerator, int64_t divisor) {
    const bool negative = isNegative(numerator) != (divisor < 0);
    const Wide m = isNegative(numerator) ? difference({}, numerator) : numerator;
    // Negated as unsigned, where the lowest 64-bit value has no overflow.
    const uint64_t v = divisor < 0 ? 0 - static_cast<uint64_t>(divisor) : static_cast<uint64_t>(divisor);
    // A quotient of 2^31 or more lies beyond every coordinate.
    if (shiftedOut(m) >= v) return negative ? -kMaxCoordinate : kMaxCoordinate;
    const auto [quotient, remainder] = divide(m, v);
    // An exact half goes toward plus infinity. With m = 5 and v = 2 the quotient is 2 and the
    // remainder 1, equal to v - remainder: 5/2 rounds up to 3, while -5/2 keeps the magnitude 2
    // and gives -2.
    const bool up = negative ? remainder > v - remainder : remainder >= v - remainder;
    const int64_t magnitude = static_cast<int64_t>(quotient) + up;
    return clampCoordinate(negative ? -magnitude : magnitude);
}

}  // namespace

std::unique_ptr<_ddMatrix> dd_makepMatrix(int32_t a, int32_t b, int32_t c, int32_t d, int32_t tx, int32_t ty) {
    return std::make_unique<_ddMatrix>(dd_makeMatrix(a, b, c, d, tx, ty));
}

_ddMatrix dd_makeRotationMatrix(double angle) {
    const int32_t sine = doubleToFixed(std::sin(angle));
    const int32_t cosine = doubleToFixed(std::cos(angle));
    // A quarter turn gives {0, -1024, 1024, 0}, which takes (x, y) to (-y, x).
    return {cosine, -sine, sine, cosine, 0, 0};
}

MatrixChange ddMatrix_compare(const _ddMatrix* old, const _ddMatrix* now) {
    if (!old || !now || stageForcesRebuild() || isUnset(*old)) return MatrixChange::Rebuild;
    const bool keptX = sameXRow(*old, *now, 1);
    const bool keptY = sameYRow(*old, *now, 1);
    // The offset is compared exactly, without the tolerance of the other terms.
    if (keptX && keptY) return old->tx == now->tx && old->ty == now->ty ? MatrixChange::Unchanged : MatrixChange::Moved;

    // A mirrored row is the old one with both signs changed: a = 1024, b = 0 becoming a = -1024, b
    // = 0 turns x. The offset plays no part in these answers, so a mirrored matrix may have moved
    // too.
    const bool turnedX = sameXRow(*old, *now, -1);
    const bool turnedY = sameYRow(*old, *now, -1);
    if (turnedX && turnedY) return MatrixChange::MirroredXY;
    if (turnedX && keptY) return MatrixChange::MirroredX;
    if (keptX && turnedY) return MatrixChange::MirroredY;
    return MatrixChange::Reshaped;
}

bool ddMatrix_onlyDisplay(const _ddMatrix* p, const _ddMatrix* q) {
    // Differences in tx and ty do not count.
    return !p || !q || isUnset(*p) || (sameXRow(*p, *q, 1) && sameYRow(*p, *q, 1));
}

// The determinant is negative when the mapping reverses orientation, as with a = 1024 and d =
// -1024. Mirroring both axes makes it positive again.
bool ddMatrix_isFlipped(const _ddMatrix& m) { return fixedMultWide(m.a, m.d) < fixedMultWide(m.b, m.c); }

_ddMatrix ddMatrix_multiply(const _ddMatrix& outer, const _ddMatrix& inner) {
    if (outer == ddIdentityMatrix) return inner;
    if (inner == ddIdentityMatrix) return outer;
    // The result maps by `inner` first and by `outer` second, so the inner offset passes through
    // the outer terms. With an outer scale of 2048 and an inner tx of 1024, tx becomes 2048 plus
    // the outer tx. Offsets saturate at the coordinate limit, the other terms at that of 32 bits.
    return {clampToInt32(dot(outer.a, inner.a, outer.b, inner.c)),
            clampToInt32(dot(outer.a, inner.b, outer.b, inner.d)),
            clampToInt32(dot(outer.c, inner.a, outer.d, inner.c)),
            clampToInt32(dot(outer.c, inner.b, outer.d, inner.d)),
            clampCoordinate(dot(outer.a, inner.tx, outer.b, inner.ty) + outer.tx),
            clampCoordinate(dot(outer.c, inner.tx, outer.d, inner.ty) + outer.ty)};
}

_ddMatrix ddMatrix_invert(const _ddMatrix& m) {
    const float a = fixedToFloat(m.a), b = fixedToFloat(m.b), c = fixedToFloat(m.c), d = fixedToFloat(m.d);
    const float tx = fixedToFloat(m.tx), ty = fixedToFloat(m.ty);
    const float determinant = a * d - b * c;
    if (determinant == 0) return ddEmptyMatrix;

    // Without turn or skew the reciprocals are taken directly, which spares them the rounding of
    // the determinant.
    const bool upright = m.b == 0 && m.c == 0;
    const float newA = upright ? 1 / a : d / determinant;
    const float newB = -b / determinant;
    const float newC = -c / determinant;
    const float newD = upright ? 1 / d : a / determinant;
    // The offset is undone in the inverted axes: a = d = 2048 with tx = 1024 gives a = d = 512 and
    // tx = -512.
    return {doubleToFixed(newA),
            doubleToFixed(newB),
            doubleToFixed(newC),
            doubleToFixed(newD),
            doubleToFixed(-(tx * newA + ty * newB)),
            doubleToFixed(-(tx * newC + ty * newD))};
}

// Swaps and negates without dividing by the determinant, so the four factors are the inverse only
// where the determinant is 1, as for a rotation. The offset is carried over unchanged.
_ddMatrix ddMatrix_sloppyInvert(const _ddMatrix& m) { return {m.d, negated(m.b), negated(m.c), m.a, m.tx, m.ty}; }

_ddMatrix ddMatrix_rotate(const _ddMatrix& m, double angle) {
    if (angle == 0) return m;
    const double sine = std::sin(angle), cosine = std::cos(angle);
    // The turn comes after the matrix's own factors, but the offset stays, so the picture turns
    // about the point to which the origin maps.
    return {nearest(m.a * cosine - m.c * sine),
            nearest(m.b * cosine - m.d * sine),
            nearest(m.a * sine + m.c * cosine),
            nearest(m.b * sine + m.d * cosine),
            m.tx,
            m.ty};
}

_ddMatrix ddMatrix_scale(const _ddMatrix& m, float xscale, float yscale) {
    const auto scaled = [](int32_t term, float by) { return clampToInt32(fixedMultWide(term, doubleToFixed(by))); };
    // xscale goes to the column a, c and yscale to b, d: the scaling happens before the matrix's
    // own turn, along the unturned axes, and the offset is unaffected.
    return {scaled(m.a, xscale), scaled(m.b, yscale), scaled(m.c, xscale), scaled(m.d, yscale), m.tx, m.ty};
}

_ddMatrix ddMatrix_translate(const _ddMatrix& m, int32_t dx, int32_t dy) {
    return {m.a, m.b, m.c, m.d, clampCoordinate(int64_t{m.tx} + dx), clampCoordinate(int64_t{m.ty} + dy)};
}

_ddMatrix ddMatrix_interpolate(const _ddMatrix& start, const _ddMatrix& end, uint32_t ratio) {
    const int64_t share = ratio & 0xFFFF;
    const auto blend = [&](int32_t _ddMatrix::*term) {
        // The shares add up to 0x10000, so the result lies between the two terms and fits in 32
        // bits. 1024 and 2048 at ratio 0x8000 give 1536.
        return static_cast<int32_t>((start.*term * (0x10000 - share) + end.*term * share) >> 16);
    };
    return {blend(&_ddMatrix::a), blend(&_ddMatrix::b),  blend(&_ddMatrix::c),
            blend(&_ddMatrix::d), blend(&_ddMatrix::tx), blend(&_ddMatrix::ty)};
}

void ddMatrix_apply(const _ddMatrix& m, int32_t* x, int32_t* y) {
    // Both coordinates are read first, because y needs the x from before the write.
    const int32_t oldX = *x, oldY = *y;
    *x = clampCoordinate(dot(m.a, oldX, m.b, oldY) + m.tx);
    *y = clampCoordinate(dot(m.c, oldX, m.d, oldY) + m.ty);
}

// Rounded once, at the end: a determinant rounded to the grid of factors would move points at every fit whose square
// lies off it.
void ddMatrix_apply_inverse(const _ddMatrix& m, int32_t* x, int32_t* y) {
    // Each product of two terms lies within 2^62, so their difference within 2^63.
    const int64_t determinant = int64_t{m.a} * m.d - int64_t{m.b} * m.c;
    // A matrix that flattens the plane has no inverse; the point becomes the origin instead of
    // causing a division by 0.
    if (determinant == 0) {
        *x = *y = 0;
        return;
    }
    // The difference of two 32-bit values can need 33 bits. With a = d = 2048, b = c = 0 and dx =
    // 3, the numerator is 1024 x 2048 x 3 and the determinant 2048 x 2048: the quotient 1.5 rounds
    // to 2.
    const int64_t dx = int64_t{*x} - m.tx;
    const int64_t dy = int64_t{*y} - m.ty;
    *x = nearestQuotient(scaledCross(m.d, dx, m.b, dy), determinant);
    *y = nearestQuotient(scaledCross(m.a, dy, m.c, dx), determinant);
}

_ddRect ddMatrix_applyRect(const _ddMatrix& m, const _ddRect& rect) { return boxOfCorners<ddMatrix_apply>(m, rect); }

_ddRect ddMatrix_applyRect_inverse(const _ddMatrix& m, const _ddRect& rect) {
    return boxOfCorners<ddMatrix_apply_inverse>(m, rect);
}

// Lengths follow the magnitude of a or d alone: mirroring does not make them negative, and the
// share of b and c in a turn or skew is left out.
int32_t ddMatrix_applyWidth(const _ddMatrix& m, int32_t width) { return fixed_mult(magnitude(m.a), width); }
int32_t ddMatrix_applyHeight(const _ddMatrix& m, int32_t height) { return fixed_mult(magnitude(m.d), height); }
// A factor of 0 gives the length 0, by the rule of fixed_divide.
int32_t ddMatrix_applyWidth_inverse(const _ddMatrix& m, int32_t width) { return fixed_divide(width, magnitude(m.a)); }
int32_t ddMatrix_applyHeight_inverse(const _ddMatrix& m, int32_t height) {
    return fixed_divide(height, magnitude(m.d));
}

double ddMatrix_rotationX(const _ddMatrix& m) { return std::atan2(m.c, m.a); }
double ddMatrix_rotationY(const _ddMatrix& m) { return std::atan2(negated(m.b), m.d); }

void ddMatrix_setXScale(_ddMatrix* target, const _ddMatrix* reference, double xscale, double rotation) {
    // A rotation of 0 stands for the reference's own angle, not for the angle 0. Only a and c are
    // written.
    setXAxis(target, xscale, rotation == 0 ? ddMatrix_rotationX(*reference) : rotation);
}

void ddMatrix_setYScale(_ddMatrix* target, const _ddMatrix* reference, double yscale, double rotation) {
    // A given rotation is that of the x axis, so the skew is added to keep the angle between the
    // axes.
    setYAxis(target, yscale, rotation == 0 ? ddMatrix_rotationY(*reference) : skewOf(*reference) + rotation);
}

void ddMatrix_setRotation(_ddMatrix* target, const _ddMatrix* reference, double xscale, double yscale,
                          double rotation) {
    // Taken before the first write, so `target` and `reference` may be the same matrix. Here a
    // rotation of 0 does mean the angle 0.
    const double skew = skewOf(*reference);
    setXAxis(target, xscale, rotation);
    setYAxis(target, yscale, skew + rotation);
}

void ddMatrix_set_scale_rotation(_ddMatrix* target, double xscale, double yscale, double rotation) {
    const double sine = std::sin(rotation), cosine = std::cos(rotation);
    target->a = doubleToFixed(xscale * cosine);
    // The sines have the opposite signs to dd_makeRotationMatrix, and xscale applies to the row a,
    // b rather than to a column, so the two conventions must not be mixed. The offset is not
    // written.
    target->b = doubleToFixed(xscale * sine);
    target->c = doubleToFixed(-yscale * sine);
    target->d = doubleToFixed(yscale * cosine);
}
