/*
 * Turns the outline of a path into sorted AGG cells, from which the sweep reads coverage. `begin`
 * rejects what cannot show and empties the cells; the filler or the stroker then feeds edges to
 * `addEdge`, which drops, shifts or cuts them before `addLine` stores them; `finish` sorts the
 * cells and narrows the rows to sweep. The work counter runs through all of these steps, and once
 * it passes its limit the whole path draws nothing.
 */
#include "skia/raster/rasterizer.h"

#include "skia/raster/curves.h"
#include "skia/raster/rounding.h"
#include "skia/raster/stroker.h"

namespace {

/// A path that reaches further draws nothing. The squares of such distances still fit a float.
constexpr float kMaxCoordinate = 1e15f;
/// After a path of more work than this, the cells go back to the heap.
constexpr uint32_t kKeptWork = 65536;
/// AGG draws a line twice when it is 16384 pixels wide.
constexpr int kMaxLineWidth = 8192 * agg::poly_subpixel_scale;

/// For coordinates in the bitmap, which are not negative.
int toSubpixels(float coordinate) { return roundSmall(coordinate * int{agg::poly_subpixel_scale}); }

class Filler {
public:
    explicit Filler(Rasterizer& rasterizer) : rasterizer_(rasterizer) {}

    void moveTo(SkPoint point) {
        // An open contour would leave its winding unbalanced and spill coverage to the right, so
        // the previous one is closed first.
        close();
        start_ = pen_ = point;
    }

    void lineTo(SkPoint end) {
        rasterizer_.addEdge(pen_, end);
        pen_ = end;
    }

    void curveTo(SkPoint control, SkPoint end) {
        const Curve curve{pen_, control, end};
        if (rasterizer_.hides(curve.hull())) return lineTo(end);
        const float chords = curve.chords();
        // Halving a curve quarters its bend and so halves its chords: 100 become 50, then 25,
        // giving four parts of 26 chords each. Each part is tested against the window again.
        // `halvings_` is the depth of the recursion, not a total.
        if (chords > Curve::kMaxChords && halvings_ < Curve::kMaxHalvings) {
            const auto [first, second] = curve.halves();
            ++halvings_;
            curveTo(first.control, first.end);
            curveTo(second.control, second.end);
            --halvings_;
            return;
        }
        const int count = Curve::wholeChords(chords);
        const float step = 1.0f / static_cast<float>(count);
        for (int i = 1; i < count; ++i) lineTo(curve.at(step * static_cast<float>(i)));
        // Ends on the given point rather than on a computed one, so that rounding opens no gap
        // before the next edge.
        lineTo(end);
    }

    void close() {
        if (pen_ != start_) lineTo(start_);
    }

private:
    Rasterizer& rasterizer_;
    SkPoint start_;
    SkPoint pen_;
    int halvings_ = 0;
};

}  // namespace

bool Rasterizer::fill(const SkPath& path, const SkIRect& device, const SkIRect& window) {
    if (!begin(path, 0, device, window)) return false;
    evenOdd_ = path.getFillType() == SkPath::FillType::kEvenOdd;
    Filler filler(*this);
    walkPath(path, filler);
    filler.close();
    return finish();
}

bool Rasterizer::stroke(const SkPath& path, float width, const SkIRect& device, const SkIRect& window) {
    // Width zero gives a line one pixel wide. The negated comparison below also turns away a NaN
    // width.
    const float radius = width == 0 ? 0.5f : width / 2;
    if (!(radius > 0) || !begin(path, radius + 1, device, window)) return false;
    evenOdd_ = false;
    traceStroke(path, radius, *this);
    return finish();
}

bool Rasterizer::begin(const SkPath& path, float margin, const SkIRect& device, const SkIRect& window) {
    const SkRect box = outset(path.getBounds(), margin);
    window_ = toRect(window);
    if (box.right <= window_.left || box.left >= window_.right || box.bottom <= window_.top ||
        box.top >= window_.bottom || path.isEmpty() || !path.isFinite()) {
        return false;
    }
    if (std::max({-box.left, -box.top, box.right, box.bottom}) > kMaxCoordinate) return false;
    area_ = box.roundOut();
    if (!area_.intersect(window)) return false;

    device_ = toRect(device);
    work_ = 0;
    if (!cells_) cells_.emplace(UINT32_MAX);
    cells_->reset();
    return true;
}

bool Rasterizer::finish() {
    if (work_ <= kMaxWork) {
        // Sorting comes first because it also stores the cell still being gathered, which the
        // count and the row limits must include.
        cells_->sort_cells();
        if (cells_->total_cells() != 0) {
            // Rows outside the cells' own range have no entry in AGG's sorted table, so the sweep
            // must not ask for them.
            area_.top = std::max(area_.top, cells_->min_y());
            area_.bottom = std::min(area_.bottom, cells_->max_y() + 1);
            return true;
        }
    }
    trim();
    return false;
}

void Rasterizer::trim() {
    if (work_ > kKeptWork) cells_.reset();
}

void Rasterizer::addEdge(SkPoint from, SkPoint to) {
    if (work_ > kMaxWork) return;
    ++work_;
    const SkRect box{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)};
    if (box.bottom <= window_.top || box.top >= window_.bottom || box.left >= window_.right) return;
    // Winding adds up from left to right, so an edge left of the window still matters to every
    // pixel after it; one to the right does not.
    if (box.right <= window_.left) return addLeftEdge(from.y, to.y);
    if (box.left < 0 || box.top < 0 || box.right > device_.right || box.bottom > device_.bottom) {
        return addCutEdge(from, to);
    }
    addLine(toSubpixels(from.x), toSubpixels(from.y), toSubpixels(to.x), toSubpixels(to.y));
}

void Rasterizer::addLeftEdge(float fromY, float toY) {
    const int x = toSubpixels(window_.left);
    addLine(x, toSubpixels(pin(fromY, window_.top, window_.bottom)), x,
            toSubpixels(pin(toY, window_.top, window_.bottom)));
}

// Clamps the edge to the bitmap without losing height. In a 100 x 100 bitmap, (-50, 0) to (50,
// 100) becomes a run down the left border from row 0 to 50, then a slope to (50, 100); the third
// line has no height and is dropped.
void Rasterizer::addCutEdge(SkPoint from, SkPoint to) {
    if (from.y == to.y) return;
    const double dx = double{to.x} - from.x;
    const double dy = double{to.y} - from.y;
    const float firstY = pin(from.y, 0.0f, device_.bottom);
    const float lastY = pin(to.y, 0.0f, device_.bottom);
    const auto cutX = [&](SkPoint end, float y) { return end.x + (double{y} - end.y) * dx / dy; };
    const double firstX = pin<double>(cutX(from, firstY), 0, device_.right);
    const double lastX = pin<double>(cutX(to, lastY), 0, device_.right);

    // What lies beside the bitmap runs down its border, up to the row at which the edge enters or leaves.
    const auto rowAt = [&](double x, double unmovedX, float y) {
        // An end that was not moved sideways keeps its row; a vertical edge must too, as the
        // division below would be by zero.
        if (x == unmovedX || dx == 0) return toSubpixels(y);
        const double crossing = from.y + (x - from.x) * dy / dx;
        // An edge wholly beside the bitmap crosses the border beyond its ends, hence the limits.
        return toSubpixels(static_cast<float>(pin<double>(crossing, std::min(firstY, lastY), std::max(firstY, lastY))));
    };
    const int x0 = toSubpixels(static_cast<float>(firstX));
    const int x1 = toSubpixels(static_cast<float>(lastX));
    const int y0 = rowAt(firstX, cutX(from, firstY), firstY);
    const int y1 = rowAt(lastX, cutX(to, lastY), lastY);
    addLine(x0, toSubpixels(firstY), x0, y0);
    addLine(x0, y0, x1, y1);
    addLine(x1, y1, x1, toSubpixels(lastY));
}

void Rasterizer::addLine(int x0, int y0, int x1, int y1) {
    if (y0 == y1) return;
    const int width = std::abs(x1 - x0);
    if (width > kMaxLineWidth) [[unlikely]] {
        addLine(x0, y0, (x0 + x1) / 2, (y0 + y1) / 2);
        addLine((x0 + x1) / 2, (y0 + y1) / 2, x1, y1);
        return;
    }
    // Counts whole pixels crossed: 512 subpixels across and 256 down add 3.
    work_ += (width + std::abs(y1 - y0)) >> agg::poly_subpixel_shift;
    cells_->line(x0, y0, x1, y1);
}
