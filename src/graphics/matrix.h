// Affine matrices in fixed point: x' = a x + b y + tx, y' = c x + d y + ty. A result that would overflow saturates.
#pragma once

#include <memory>

#include "graphics/current_stage.h"
#include "graphics/fixed.h"
#include "graphics/rect.h"

/// The identity unless given its terms.
struct _ddMatrix {
    int32_t a = kFixedOne;
    int32_t b = 0;
    int32_t c = 0;
    int32_t d = kFixedOne;
    int32_t tx = 0;
    int32_t ty = 0;

    constexpr bool operator==(const _ddMatrix&) const = default;
};

inline constexpr _ddMatrix ddIdentityMatrix;
/// "Not set yet": what every cache that stores a matrix starts with.
inline constexpr _ddMatrix ddEmptyMatrix{0, 0, 0, 0, 0, 0};

constexpr _ddMatrix dd_makeMatrix(int32_t a, int32_t b, int32_t c, int32_t d, int32_t tx, int32_t ty) {
    return {a, b, c, d, tx, ty};
}
inline constexpr auto& _dd_newMatrix = dd_makeMatrix;
std::unique_ptr<_ddMatrix> dd_makepMatrix(int32_t a, int32_t b, int32_t c, int32_t d, int32_t tx, int32_t ty);
constexpr _ddMatrix dd_makeTranslationMatrix(int32_t tx, int32_t ty) { return {.tx = tx, .ty = ty}; }
constexpr _ddMatrix dd_makeScalingMatrix(int32_t sx, int32_t sy) { return {.a = sx, .d = sy}; }
/// Angles are radians throughout.
_ddMatrix dd_makeRotationMatrix(double angle);

// Comparing

enum class MatrixChange {
    Unchanged = 0,
    Moved = 1,
    /// Scaled, rotated or skewed.
    Reshaped = 8,
    /// There is nothing to compare with, or the stage changed size.
    Rebuild = 17,
    /// Mirrored, and perhaps moved.
    MirroredX = 18,
    MirroredY = 19,
    MirroredXY = 20,
};

/// Factors that differ by 1 count as equal, so a cache must compare with the matrix that it was really mapped by, not
/// with the one that it saw last. Either pointer may be null.
MatrixChange ddMatrix_compare(const _ddMatrix* old, const _ddMatrix* now);

/// Whether ddMatrix_compare answers Unchanged, at the cost of a few instructions for a thing at rest.
inline bool ddMatrix_isUnchanged(const _ddMatrix& old, const _ddMatrix& now) {
    if (old == now) return (old.a | old.b | old.c | old.d) != 0 && !stageForcesRebuild();
    return ddMatrix_compare(&old, &now) == MatrixChange::Unchanged;
}

/// Whether the two differ at most in translation. True also when either is null or `p` is not set.
bool ddMatrix_onlyDisplay(const _ddMatrix* p, const _ddMatrix* q);
constexpr bool ddMatrix_Equal(const _ddMatrix* p, const _ddMatrix* q) { return *p == *q; }
bool ddMatrix_isFlipped(const _ddMatrix& m);

// Combining

/// Applies `inner` first: a parent's matrix is the outer one.
_ddMatrix ddMatrix_multiply(const _ddMatrix& outer, const _ddMatrix& inner);
/// Some matrix even when `m` is singular.
_ddMatrix ddMatrix_invert(const _ddMatrix& m);
/// The adjugate with the translation kept.
_ddMatrix ddMatrix_sloppyInvert(const _ddMatrix& m);
/// Rotates after the matrix's own mapping, and keeps the translation.
_ddMatrix ddMatrix_rotate(const _ddMatrix& m, double angle);
/// Scales before the matrix's own mapping.
_ddMatrix ddMatrix_scale(const _ddMatrix& m, float xscale, float yscale);
_ddMatrix ddMatrix_translate(const _ddMatrix& m, int32_t dx, int32_t dy);
/// Blends term by term; the low 16 bits of `ratio` are the share of `end` in 65536.
_ddMatrix ddMatrix_interpolate(const _ddMatrix& start, const _ddMatrix& end, uint32_t ratio);

// Mapping

void ddMatrix_apply(const _ddMatrix& m, int32_t* x, int32_t* y);
/// The exact inverse image rounded to the nearest unit, and saturated. A singular matrix maps every point back to the
/// origin.
void ddMatrix_apply_inverse(const _ddMatrix& m, int32_t* x, int32_t* y);
/// The box of the four mapped corners.
_ddRect ddMatrix_applyRect(const _ddMatrix& m, const _ddRect& rect);
_ddRect ddMatrix_applyRect_inverse(const _ddMatrix& m, const _ddRect& rect);

/// Lengths along an axis; skew is ignored.
int32_t ddMatrix_applyWidth(const _ddMatrix& m, int32_t width);
int32_t ddMatrix_applyHeight(const _ddMatrix& m, int32_t height);
int32_t ddMatrix_applyWidth_inverse(const _ddMatrix& m, int32_t width);
int32_t ddMatrix_applyHeight_inverse(const _ddMatrix& m, int32_t height);

// Scale and rotation as scripts see them

/// The angle by which the matrix turns the x axis, and the y axis.
double ddMatrix_rotationX(const _ddMatrix& m);
double ddMatrix_rotationY(const _ddMatrix& m);

/// `reference` is the matrix that the timeline placed, whose skew is kept; it may be `target` itself. Scales are
/// factors. For the two scale setters a rotation of exactly 0 means the rotation of the reference.
void ddMatrix_setXScale(_ddMatrix* target, const _ddMatrix* reference, double xscale, double rotation);
void ddMatrix_setYScale(_ddMatrix* target, const _ddMatrix* reference, double yscale, double rotation);
void ddMatrix_setRotation(_ddMatrix* target, const _ddMatrix* reference, double xscale, double yscale, double rotation);
void ddMatrix_set_scale_rotation(_ddMatrix* target, double xscale, double yscale, double rotation);
