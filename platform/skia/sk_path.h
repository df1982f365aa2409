// Contours of lines and quadratic curves. A fill closes every contour; a stroke does not. A path with a coordinate
// that is infinite or not a number draws nothing.
#pragma once

#include <span>
#include <vector>

#include "skia/sk_matrix.h"
#include "skia/sk_rect.h"

/// Resetting, assigning and transforming into a path keep its capacity, so a reused one allocates nothing.
class SK_API SkPath {
public:
    enum class FillType : uint8_t { kWinding = 0, kEvenOdd = 1 };
    /// A move and a line take one point; a curve takes its control and then its end.
    enum class Verb : uint8_t { kMove, kLine, kQuad };

    FillType getFillType() const { return fillType_; }
    void setFillType(FillType type) { fillType_ = type; }

    /// Empties the path; the fill type stays.
    void reset();
    bool isEmpty() const { return verbs_.empty(); }

    void moveTo(SkPoint point);
    /// In an empty path, a line or curve starts at the origin.
    void lineTo(SkPoint end);
    void quadTo(SkPoint control, SkPoint end);
    void moveTo(float x, float y) { moveTo({x, y}); }
    void lineTo(float x, float y) { lineTo({x, y}); }
    void quadTo(float controlX, float controlY, float x, float y) { quadTo({controlX, controlY}, {x, y}); }

    /// A clockwise contour that ends where it began.
    void addRect(const SkRect& rect);
    /// Appends the contours of another path; the fill type stays.
    void addPath(const SkPath& other);

    void transform(const SkMatrix& matrix) { transform(matrix, this); }
    /// Makes `result` this path mapped by the matrix, with this path's fill type.
    void transform(const SkMatrix& matrix, SkPath* result) const;

    /// The box around all points, controls included. Free to ask for; meaningless unless isFinite().
    const SkRect& getBounds() const { return bounds_; }
    bool isFinite() const { return finite_; }

    std::span<const Verb> verbs() const { return verbs_; }
    std::span<const SkPoint> points() const { return points_; }

private:
    void append(SkPoint point);

    std::vector<Verb> verbs_;
    std::vector<SkPoint> points_;
    SkRect bounds_;
    FillType fillType_ = FillType::kWinding;
    bool finite_ = true;
};
