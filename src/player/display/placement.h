// What clips and buttons have in common in the way that scripts see their matrix, size and alpha.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "graphics/cxform.h"
#include "graphics/matrix.h"

inline double xScaleOf(const _ddMatrix& m) { return std::hypot(fixedToDouble(m.a), fixedToDouble(m.c)); }
inline double yScaleOf(const _ddMatrix& m) { return std::hypot(fixedToDouble(m.b), fixedToDouble(m.d)); }
inline double rotationOf(const _ddMatrix& m) { return std::atan2(m.c, m.a); }

/// The scale at which something of the size `unscaled` has the size `wanted`; nothing when there is none.
inline std::optional<double> scaleForSize(int wanted, int unscaled) {
    if (wanted == 0) return 0.01;
    if (wanted < 0 || unscaled <= 0) return std::nullopt;
    return static_cast<double>(wanted) / unscaled;
}

/// Movies rely on an alpha of 1 being the multiplier 255, a shade short of the identity.
inline double alphaOf(const _ddCXform& cxform) { return cxform.aMult / 255.0; }

/// True when that changed the transform.
inline bool changeAlpha(_ddCXform& cxform, double alpha) {
    const int16_t multiplier = std::min(saturate<int16_t>(std::rint(alpha * 255)), _ddCXform::kOne);
    return std::exchange(cxform.aMult, multiplier) != multiplier;
}
