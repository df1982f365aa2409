// The one colour filter. It works on colours that are not premultiplied, after the shader and the paint's alpha.
#pragma once

#include <array>
#include <span>

#include "skia/sk_types.h"

class SK_API SkColorMatrixFilter {
public:
    /// Four rows, which give red, green, blue and alpha: the factors of r, g, b and a, then an addition in 0..255
    /// units. Results are rounded and clamped.
    using Matrix = std::array<float, 20>;

    explicit SkColorMatrixFilter(const Matrix& matrix) : matrix_(matrix) {}

    /// Lets one filter serve draw after draw without allocating.
    void setMatrix(const Matrix& matrix) { matrix_ = matrix; }
    const Matrix& getMatrix() const { return matrix_; }

    SkColor filterColor(SkColor color) const;
    /// Filters premultiplied pixels in place.
    void filterSpan(std::span<uint32_t> pixels) const;

private:
    Matrix matrix_;
};
