// Where a canvas pixel lies in a shader's own space.
#pragma once

#include <cmath>
#include <optional>

#include "skia/sk_matrix.h"

/// On each axis, the centre of pixel (x, y) lies at atRow(y) + perX * x.
struct SkSampling {
    struct Axis {
        double perX;
        double perY;
        double origin;

        double atRow(int y) const { return origin + perY * y; }
    };

    /// Nothing for a matrix without an inverse.
    static std::optional<SkSampling> through(const SkMatrix& toCanvas, bool bilinear) {
        const double a = toCanvas.getScaleX();
        const double b = toCanvas.getSkewX();
        const double c = toCanvas.getSkewY();
        const double d = toCanvas.getScaleY();
        const double determinant = a * d - b * c;
        if (determinant == 0) return std::nullopt;
        const auto axis = [&](double perX, double perY) {
            return Axis{perX, perY, perX * (0.5 - toCanvas.getTranslateX()) + perY * (0.5 - toCanvas.getTranslateY())};
        };
        const SkSampling sampling{axis(d / determinant, -b / determinant), axis(-c / determinant, a / determinant),
                                  bilinear};
        if (!std::isfinite(sampling.u.origin + sampling.v.origin)) return std::nullopt;
        return sampling;
    }

    Axis u;
    Axis v;
    bool bilinear;
};
