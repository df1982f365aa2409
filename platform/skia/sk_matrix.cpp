/*
 * Multiplies two affine maps into one, summing in double and rounding each entry to float once.
 */
#include "skia/sk_matrix.h"

void SkMatrix::setConcat(const SkMatrix& second, const SkMatrix& first) {
    const auto dot = [](double a, double b, double c, double d, double offset = 0) {
        return static_cast<float>(a * b + c * d + offset);
    };
    // Filled apart from *this, which may be an operand whose old entries later lines still read.
    SkMatrix product;
    product.scaleX_ = dot(second.scaleX_, first.scaleX_, second.skewX_, first.skewY_);
    product.skewX_ = dot(second.scaleX_, first.skewX_, second.skewX_, first.scaleY_);
    // Moving by 3 first and scaling by 2 second gives 2 * 3 = 6.
    product.translateX_ = dot(second.scaleX_, first.translateX_, second.skewX_, first.translateY_, second.translateX_);
    product.skewY_ = dot(second.skewY_, first.scaleX_, second.scaleY_, first.skewY_);
    product.scaleY_ = dot(second.skewY_, first.skewX_, second.scaleY_, first.scaleY_);
    product.translateY_ = dot(second.skewY_, first.translateX_, second.scaleY_, first.translateY_, second.translateY_);
    *this = product;
}
