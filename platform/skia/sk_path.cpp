/*
 * Keeps a path as a list of verbs and a list of points that run in the same order. Points enter
 * through append, which updates the bounds and the finite flag on the way, so asking for either
 * costs nothing; transform rebuilds both from the mapped points.
 */
#include "skia/sk_path.h"

#include <cmath>

namespace {

bool isFinitePoint(SkPoint point) { return std::isfinite(point.x) && std::isfinite(point.y); }

SkRect boxOf(SkPoint point) { return {point.x, point.y, point.x, point.y}; }

SkRect joined(const SkRect& box, SkPoint point) {
    return {std::min(box.left, point.x), std::min(box.top, point.y), std::max(box.right, point.x),
            std::max(box.bottom, point.y)};
}

}  // namespace

void SkPath::reset() {
    verbs_.clear();
    points_.clear();
    bounds_ = {};
    finite_ = true;
}

void SkPath::append(SkPoint point) {
    // The first point starts the box, since joining it to the zero box would pull in the origin:
    // (5, 7) gives 5, 7, 5, 7.
    bounds_ = points_.empty() ? boxOf(point) : joined(bounds_, point);
    finite_ = finite_ && isFinitePoint(point);
    points_.push_back(point);
}

void SkPath::moveTo(SkPoint point) {
    append(point);
    verbs_.push_back(Verb::kMove);
}

void SkPath::lineTo(SkPoint end) {
    if (isEmpty()) moveTo(0, 0);
    append(end);
    verbs_.push_back(Verb::kLine);
}

void SkPath::quadTo(SkPoint control, SkPoint end) {
    if (isEmpty()) moveTo(0, 0);
    append(control);
    append(end);
    verbs_.push_back(Verb::kQuad);
}

void SkPath::addRect(const SkRect& rect) {
    moveTo(rect.left, rect.top);
    lineTo(rect.right, rect.top);
    lineTo(rect.right, rect.bottom);
    lineTo(rect.left, rect.bottom);
    // Drawn explicitly, because a stroke would otherwise lack the left side.
    lineTo(rect.left, rect.top);
}

void SkPath::addPath(const SkPath& other) {
    // By index, since the other path may be this one.
    for (size_t i = 0, count = other.points_.size(); i < count; ++i) append(other.points_[i]);
    for (size_t i = 0, count = other.verbs_.size(); i < count; ++i) verbs_.push_back(other.verbs_[i]);
}

void SkPath::transform(const SkMatrix& matrix, SkPath* result) const {
    result->fillType_ = fillType_;
    if (isEmpty()) return result->reset();
    result->verbs_ = verbs_;
    result->points_.resize(points_.size());

    SkRect bounds = boxOf(matrix.mapPoint(points_.front()));
    bool finite = true;
    // When `result` is this path, the copy and resize above change nothing, and each point is read
    // before it is overwritten.
    for (size_t i = 0; i < points_.size(); ++i) {
        const SkPoint point = matrix.mapPoint(points_[i]);
        result->points_[i] = point;
        bounds = joined(bounds, point);
        finite &= isFinitePoint(point);
    }
    result->bounds_ = bounds;
    result->finite_ = finite;
}
