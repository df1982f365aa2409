/*
 * Builds a shape definition one call at a time and measures it on the way. Each style or edge call
 * appends a record, and each point also widens the declared bounds, the furthest-reaching box and
 * the box of the line width current at that moment. The pen and line width kept in the shape link
 * the calls, so styles must come before their edges. ddShape_getDrawnBounds later maps the boxes
 * through a matrix without walking the records.
 */
#include "graphics/shape.h"

#include <algorithm>

#include "graphics/render.h"

namespace {

/// More line widths than this share the last box, which then counts as the widest of them.
constexpr size_t kMaxLineBoxes = 8;

void addRecord(_ddShape* shape, ShapeRecordType type, int32_t v0 = 0, int32_t v1 = 0, int32_t v2 = 0, int32_t v3 = 0) {
    shape->records.push_back({type, {v0, v1, v2, v3}});
}

// The sum is taken in 64 bits so that it cannot overflow before the clamp. With `base` 4, `n` 2
// names fill 5, and `n` 0 gives kNoFill whatever the base.
int32_t fillIndex(int base, int n) { return n == 0 ? kNoFill : clampToInt32(int64_t{base} + n - 1); }

// Once eight widths have boxes, a ninth shares the last one, which takes the larger half width.
// That box may then reach too far, but not too short.
void addToLineBoxes(std::vector<_ddShape::LineBox>& boxes, int32_t x, int32_t y, int32_t halfWidth) {
    auto line = std::ranges::find(boxes, halfWidth, &_ddShape::LineBox::halfWidth);
    if (line == boxes.end()) {
        if (boxes.size() < kMaxLineBoxes) boxes.emplace_back();
        line = boxes.end() - 1;
    }
    line->box = ddRect_containPoint(line->box, x, y);
    line->halfWidth = std::max(line->halfWidth, halfWidth);
}

/// Adds a point of the outline under the current line.
void addPoint(_ddShape* shape, int32_t x, int32_t y) {
    ddShape_containPointToLineBound(shape, x, y, halfLineWidth(shape->lineWidth));
    shape->bounds = ddRect_containRect(shape->bounds, shape->extremeBounds);
}

void movePen(_ddShape* shape, int32_t x, int32_t y) {
    addPoint(shape, x, y);
    shape->lastX = x;
    shape->lastY = y;
}

/// The start of an edge may be the origin that no move named, and its line may be wider than when the pen got there.
void startEdge(_ddShape* shape) { addPoint(shape, shape->lastX, shape->lastY); }

/// Where a curve turns back along one axis, or its anchor if it does not.
int32_t curveExtreme(double start, double control, double anchor) {
    // A control outside the range of both ends keeps the divisor from being zero, as its two
    // differences then have the same sign. From 0 over 100 back to 0 the curve turns at 0 - 10000
    // / -200 = 50.
    const bool turns = control < std::min(start, anchor) || control > std::max(start, anchor);
    return nearest(turns ? start - (start - control) * (start - control) / (start - 2 * control + anchor) : anchor);
}

}  // namespace

ShapePtr dd_newShape() { return ShapePtr(new _ddShape); }

void dd_destroyShape(_ddShape* shape) { delete shape; }

ShapePtr dd_newShape_copy(const _ddShape* shape) {
    ShapePtr copy = dd_newShape();
    copy->fills.reserve(shape->fills.size());
    for (const _ddFill& fill : shape->fills) copy->fills.push_back(ddFill_copy(fill));
    copy->records = shape->records;
    copy->bounds = shape->bounds;
    return copy;
}

void ddShape_dropSkiaShape(_ddShape* shape) {
    shape->skiaShape.reset();
    shape->maskShape.reset();
}

_ddRect ddShape_getDrawnBounds(const _ddShape* shape, const _ddMatrix& m) {
    _ddRect bounds = ddMatrix_applyRect(m, shape->extremeBounds);
    for (const auto& [box, halfWidth] : shape->lineBoxes) {
        // A box without a line that equals the extreme box is in the result already.
        if (halfWidth == 0 && box == shape->extremeBounds) continue;
        bounds = ddRect_containRect(bounds, ddRect_grow(ddMatrix_applyRect(m, box), lineReach(halfWidth, m)));
    }
    return bounds;
}

void ddShape_AllocFills(_ddShape* shape, int count) {
    // Only the first set is given exact room: doing so for each of many would copy the fills over and over.
    if (count > 0 && shape->fills.empty()) shape->fills.reserve(count);
}

int ddShape_addFill(_ddShape* shape, _ddFill fill) {
    shape->fills.push_back(std::move(fill));
    return ddShape_getNFills(shape) - 1;
}

_ddShapeRecord* ddShape_addRecord(_ddShape* shape) { return &shape->records.emplace_back(); }

void ddShape_setLeftFill(_ddShape* shape, int base, int n) {
    addRecord(shape, ShapeRecordType::LeftFill, fillIndex(base, n));
}

void ddShape_setRightFill(_ddShape* shape, int base, int n) {
    addRecord(shape, ShapeRecordType::RightFill, fillIndex(base, n));
}

void ddShape_setLine(_ddShape* shape, int32_t width, uint32_t color, int32_t endWidth, uint32_t endColor) {
    addRecord(shape, ShapeRecordType::LineStyle, width, static_cast<int32_t>(color), endWidth,
              static_cast<int32_t>(endColor));
    shape->lineWidth = width;
}

void ddShape_newPath(_ddShape* shape) {
    addRecord(shape, ShapeRecordType::NewStyles);
    // The pen and width go back to zero along with the record, so a line set before this call does
    // not widen later points.
    shape->lineWidth = shape->lastX = shape->lastY = 0;
}

void ddShape_moveTo(_ddShape* shape, int32_t x, int32_t y) {
    addRecord(shape, ShapeRecordType::Move, x, y, x, y);
    movePen(shape, x, y);
}

void ddShape_lineTo(_ddShape* shape, int32_t x, int32_t y, int32_t dx, int32_t dy) {
    // An edge that ends at x 100 with `dx` 40 gets its midpoint at 80; the default 0 leaves it on
    // the end point.
    addRecord(shape, ShapeRecordType::Line, x, y, wrappingSubtract(x, dx / 2), wrappingSubtract(y, dy / 2));
    startEdge(shape);
    movePen(shape, x, y);
}

void ddShape_curveTo(_ddShape* shape, int32_t controlX, int32_t controlY, int32_t anchorX, int32_t anchorY) {
    addRecord(shape, ShapeRecordType::Curve, anchorX, anchorY, controlX, controlY);
    startEdge(shape);
    // Needs the pen still at the start of the curve, so it comes before movePen.
    addPoint(shape, curveExtreme(shape->lastX, controlX, anchorX), curveExtreme(shape->lastY, controlY, anchorY));
    movePen(shape, anchorX, anchorY);
    shape->hasCurve = true;
}

void ddShape_end(_ddShape* shape) {
    if (shape->records.empty() || shape->records.back().type != ShapeRecordType::End) ddShape_addRecord(shape);
}

void ddShape_containPointToLineBound(_ddShape* shape, int32_t x, int32_t y, int32_t halfWidth) {
    x = clampCoordinate(x);
    addToLineBoxes(shape->lineBoxes, x, y, halfWidth);

    _ddRect& extremes = shape->extremeBounds;
    const bool first = ddRect_isEmpty(extremes);
    const auto reach = [&](int64_t outward, int32_t value, int32_t& side, int32_t& sideHalfWidth) {
        // A wide line can outreach a further point: with xmax 100 and half width 10, a point at
        // 105 without a line is left out, since 105 is less than 110. The line boxes still hold
        // it.
        if (!first && outward * value + halfWidth <= outward * side + sideHalfWidth) return;
        side = value;
        sideHalfWidth = halfWidth;
    };
    reach(-1, x, extremes.xmin, shape->halfWidthXMin);
    reach(+1, x, extremes.xmax, shape->halfWidthXMax);
    reach(-1, y, extremes.ymin, shape->halfWidthYMin);
    reach(+1, y, extremes.ymax, shape->halfWidthYMax);
}

// Rounds up, so that a converted width of 51 gives 26, while zero and negative widths give 0.
int32_t halfLineWidth(int32_t twips) { return (twipsToFixed(std::max(twips, 0)) + 1) / 2; }

int32_t lineReach(int32_t halfWidth, const _ddMatrix& m) {
    if (halfWidth == 0) return 0;
    return nearest(static_cast<double>(halfWidth) * getStrokeWidthFactor(ddMatrixToSkMatrix(m)));
}
