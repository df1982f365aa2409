// An affine map: x' = scaleX * x + skewX * y + translateX, y' = skewY * x + scaleY * y + translateY.
#pragma once

#include "skia/sk_types.h"

/// Starts as the identity.
class SkMatrix {
public:
    bool operator==(const SkMatrix&) const = default;
    bool isIdentity() const { return *this == SkMatrix(); }

    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }
    float getTranslateX() const { return translateX_; }
    float getTranslateY() const { return translateY_; }

    void setScaleX(float value) { scaleX_ = value; }
    void setScaleY(float value) { scaleY_ = value; }
    void setSkewX(float value) { skewX_ = value; }
    void setSkewY(float value) { skewY_ = value; }

    void reset() { *this = SkMatrix(); }

    /// Becomes a pure translation.
    void setTranslate(float dx, float dy) {
        reset();
        translateX_ = dx;
        translateY_ = dy;
    }

    /// Becomes a pure scale about the origin.
    void setScale(float sx, float sy) {
        reset();
        scaleX_ = sx;
        scaleY_ = sy;
    }

    /// Becomes the map that applies `first` and then `second`; either may be this matrix.
    SK_API void setConcat(const SkMatrix& second, const SkMatrix& first);
    /// Points go through `other` first.
    void preConcat(const SkMatrix& other) { setConcat(*this, other); }
    /// Points go through `other` afterwards.
    void postConcat(const SkMatrix& other) { setConcat(other, *this); }

    SkPoint mapPoint(SkPoint point) const {
        return {scaleX_ * point.x + skewX_ * point.y + translateX_, skewY_ * point.x + scaleY_ * point.y + translateY_};
    }

private:
    float scaleX_ = 1;
    float skewX_ = 0;
    float translateX_ = 0;
    float skewY_ = 0;
    float scaleY_ = 1;
    float translateY_ = 0;
};
