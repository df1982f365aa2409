/*
 * Builds regions by sweeping from top to bottom: a BandBuilder takes one band after another and
 * joins what touches and matches, which keeps the form that equality relies on. Paths feed it
 * through RegionSink, unions and intersections through combine. Its storage belongs to the thread,
 * so setRects or unite has to copy a result into the region before another builder starts.
 */
#include "skia/sk_region.h"

#include "skia/raster/rasterizer.h"
#include "skia/sk_bitmap.h"

namespace {

using Rects = std::span<const SkIRect>;

SkIRect joined(const SkIRect& a, const SkIRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

/// The tail that begins with the first band reaching below row y.
Rects fromRow(Rects rects, int32_t y) {
    return {std::ranges::partition_point(rects, [y](const SkIRect& rect) { return rect.bottom <= y; }), rects.end()};
}

/// The head that ends with the last band starting at or above row y.
Rects throughRow(Rects rects, int32_t y) {
    return {rects.begin(), std::ranges::partition_point(rects, [y](const SkIRect& rect) { return rect.top <= y; })};
}

/// Collects bands from top to bottom in the canonical form. The storage is the thread's, so one is alive at a time.
class BandBuilder {
public:
    BandBuilder() : rects_(storage()) { rects_.clear(); }

    void beginBand(int32_t top, int32_t bottom) {
        // The old band has to be closed while bottom_ still belongs to it.
        endBand();
        top_ = top;
        bottom_ = bottom;
    }

    /// Spans come in the order of their left edges.
    void addSpan(int32_t left, int32_t right) {
        // Spans that overlap or just touch become one: 0..3 followed by 3..5 gives 0..5. The size
        // check keeps a band's first span from joining the last one of the band above.
        if (rects_.size() > band_ && left <= rects_.back().right) {
            rects_.back().right = std::max(rects_.back().right, right);
        } else if (!isFull()) {
            rects_.push_back({left, top_, right, bottom_});
        }
    }

    // Counts closed bands. Once this is true no new span gets in and the count cannot fall, so
    // setRects sees an oversized result and uses its limit.
    bool isFull() const { return band_ > SkRegion::kMaxRects; }

    Rects finish() {
        endBand();
        return rects_;
    }

private:
    static std::vector<SkIRect>& storage() {
        thread_local std::vector<SkIRect> rects;
        return rects;
    }

    void endBand() {
        if (rects_.size() == band_) return;
        const std::span<SkIRect> above(rects_.data() + previous_, band_ - previous_);
        const auto sameSpan = [](const SkIRect& a, const SkIRect& b) {
            return a.bottom == b.top && a.left == b.left && a.right == b.right;
        };
        // Equal spans directly below stretch the band above instead: rows 0..5 and 5..9 with the
        // same columns become 0..9. The two indices stay put, so a third equal band can join as
        // well.
        if (std::ranges::equal(above, Rects(rects_).subspan(band_), sameSpan)) {
            for (SkIRect& rect : above) rect.bottom = bottom_;
            rects_.resize(band_);
        } else {
            previous_ = band_;
            band_ = rects_.size();
        }
    }

    std::vector<SkIRect>& rects_;
    size_t previous_ = 0;
    size_t band_ = 0;
    int32_t top_ = 0;
    int32_t bottom_ = 0;
};

void uniteSpans(Rects a, Rects b, BandBuilder& builder) {
    while (!a.empty() || !b.empty()) {
        Rects& first = b.empty() || (!a.empty() && a.front().left < b.front().left) ? a : b;
        builder.addSpan(first.front().left, first.front().right);
        first = first.subspan(1);
    }
}

void intersectSpans(Rects a, Rects b, BandBuilder& builder) {
    while (!a.empty() && !b.empty()) {
        const int32_t left = std::max(a.front().left, b.front().left);
        const int32_t right = std::min(a.front().right, b.front().right);
        if (left < right) builder.addSpan(left, right);
        // The span that ends first can meet nothing further, while the other may reach the next
        // one: 0..4 with 2..6 yields 2..4 and keeps 2..6.
        Rects& first = a.front().right == right ? a : b;
        first = first.subspan(1);
    }
}

/// The first row below y at which the rectangles change; none of them ends at or above y.
int32_t nextChange(Rects rects, int32_t y) {
    // A side that has run out leaves the choice of the next row to the other one.
    if (rects.empty()) return INT32_MAX;
    return rects.front().top > y ? rects.front().top : rects.front().bottom;
}

/// Valid until the thread's next BandBuilder. Stops early once it is longer than kMaxRects.
Rects combine(Rects a, Rects b, SkRegion::Op op) {
    BandBuilder builder;
    const bool unite = op == SkRegion::Op::kUnion;
    // Each turn covers rows in which neither side changes. Rows 0..10 united with rows 5..15 give
    // bands ending at 0, 5, 10 and 15, the first without spans.
    for (int32_t y = INT32_MIN; (unite ? !a.empty() || !b.empty() : !a.empty() && !b.empty()) && !builder.isFull();) {
        const int32_t bottom = std::min(nextChange(a, y), nextChange(b, y));
        builder.beginBand(y, bottom);
        (unite ? uniteSpans : intersectSpans)(throughRow(a, y), throughRow(b, y), builder);
        y = bottom;
        a = fromRow(a, y);
        b = fromRow(b, y);
    }
    return builder.finish();
}

// Turns each row into a band one pixel high; equal rows merge in the builder, so a filled square
// ends as one rectangle.
struct RegionSink {
    void beginRow(int y) { builder.beginBand(y, y + 1); }
    void pixel(int x, unsigned coverage) { run(x, 1, coverage); }
    void run(int x, int length, unsigned coverage) {
        if (coverage != 0) builder.addSpan(x, x + length);
    }

    BandBuilder builder;
};

}  // namespace

bool SkRegion::contains(int32_t x, int32_t y) const {
    return std::ranges::any_of(rectsInRow(y), [x](const SkIRect& rect) { return rect.left <= x && x < rect.right; });
}

// Two binary searches leave one band at most. With bands 0..5 and 5..9, row 5 drops the first,
// whose bottom is exclusive.
std::span<const SkIRect> SkRegion::rectsInRow(int32_t y) const { return throughRow(fromRow(rects_, y), y); }

void SkRegion::setEmpty() {
    rects_.clear();
    bounds_ = {};
    mask_.reset();
}

bool SkRegion::setRect(const SkIRect& rect) { return setRects({&rect, rect.isEmpty() ? 0u : 1u}, rect); }

bool SkRegion::setRects(std::span<const SkIRect> rects, SkIRect limit) {
    if (rects.empty()) {
        setEmpty();
        return false;
    }
    mask_.reset();
    // Too many rectangles collapse into `limit`, which therefore has to enclose the whole result.
    if (rects.size() == 1 || rects.size() > kMaxRects) {
        bounds_ = rects.size() == 1 ? rects.front() : limit;
        rects_.assign(1, bounds_);
        return true;
    }
    rects_.assign(rects.begin(), rects.end());
    bounds_ = rects_.front();
    for (const SkIRect& rect : rects_) bounds_ = joined(bounds_, rect);
    return true;
}

bool SkRegion::setPath(const SkPath& path, const SkRegion& clip) {
    constexpr SkIRect kLargestBitmap{0, 0, SkBitmap::kMaxSide, SkBitmap::kMaxSide};
    SkIRect window = clip.bounds_;
    Rasterizer rasterizer;
    RegionSink sink;
    if (window.intersect(kLargestBitmap) && rasterizer.fill(path, kLargestBitmap, window)) {
        rasterizer.sweep(clip, false, sink);
    }
    // `clip` may be this region: it is overwritten here, after the sweep has finished reading it.
    // A path that yields no spans empties the region.
    return setRects(sink.builder.finish(), window);
}

bool SkRegion::unite(SkIRect rect) {
    if (isEmpty() || rect.contains(bounds_)) return setRect(rect);
    // The bands that only touch the rectangle take part too, since they may merge with it.
    const Rects met = throughRow(fromRow(rects_, std::max(rect.top, INT32_MIN + 1) - 1), rect.bottom);
    const Rects united = combine(met, {&rect, 1}, Op::kUnion);
    bounds_ = joined(bounds_, rect);
    if (rects_.size() - met.size() + united.size() > kMaxRects) return setRect(bounds_);

    // Kept as an index, because inserting may move the array that `met` points into. An empty
    // `met` still marks the place where the new band belongs.
    const ptrdiff_t start = met.data() - rects_.data();
    // Resizes the gap to fit, so the bands below move once: 3 rectangles replaced by 1 erase two
    // slots and overwrite the third.
    if (united.size() > met.size()) {
        rects_.insert(rects_.begin() + start, united.size() - met.size(), SkIRect());
    } else {
        rects_.erase(rects_.begin() + start, rects_.begin() + start + std::ssize(met) - std::ssize(united));
    }
    std::ranges::copy(united, rects_.begin() + start);
    return true;
}

bool SkRegion::op(const SkIRect& rect, Op op) {
    mask_.reset();
    if (op == Op::kReplace) return setRect(rect);
    if (op == Op::kUnion) return rect.isEmpty() ? !isEmpty() : unite(rect);

    SkIRect common = bounds_;
    // Cutting a single rectangle leaves `common` itself, and an empty `common` empties the region.
    if (!common.intersect(rect) || isRect()) return setRect(common);
    if (common == bounds_) return true;
    // Bands above `common` are skipped here; combine stops by itself below it.
    return setRects(combine(fromRow(rects_, common.top), {&common, 1}, op), common);
}

bool SkRegion::op(const SkRegion& other, Op op) {
    // A region of at most one rectangle equals its bounds, so the simpler overload can do the
    // work.
    if (other.rects_.size() <= 1) return this->op(other.bounds_, op);
    if (op == Op::kReplace || (op == Op::kUnion && isEmpty())) {
        *this = other;
        mask_.reset();
        return true;
    }
    SkIRect limit = op == Op::kUnion ? joined(bounds_, other.bounds_) : bounds_;
    if (op == Op::kIntersect) limit.intersect(other.bounds_);
    return setRects(combine(rects_, other.rects_, op), limit);
}
