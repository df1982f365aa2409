// Turns paths into coverage, through AGG's cells.
//
// Edges are cut only at the bitmap's border. The window, which is all that the caller wants to see, never moves an
// edge: one above, below or right of it is dropped whole, and one left of it only counts with its height. That
// leaves the cells inside the window exactly as they would be without it.
#pragma once

#include <agg_rasterizer_scanline_aa.h>

#include <optional>

#include "skia/sk_path.h"
#include "skia/sk_region.h"

class Rasterizer {
public:
    /// These prepare a sweep, and answer false when it would show nothing. The window lies inside `device`, which
    /// starts at the origin.
    bool fill(const SkPath& path, const SkIRect& device, const SkIRect& window);
    bool stroke(const SkPath& path, float width, const SkIRect& device, const SkIRect& window);

    /// Hands the covered pixels of `clip` to `sink.beginRow(y)`, `pixel(x, coverage)` and `run(x, length, coverage)`,
    /// in reading order. Coverage is 0..255, and without antialiasing only one of the two.
    template <class Sink>
    void sweep(const SkRegion& clip, bool antiAlias, Sink& sink);
    template <class Sink>
    void sweep(bool antiAlias, Sink& sink);

    // For whoever traces an outline. Edges may come in any order, as long as they add up to closed contours.
    void addEdge(SkPoint from, SkPoint to);
    /// Whether edges within the box may be replaced by any others in it that have the same ends. Everything is hidden
    /// once the path has proved too much work.
    bool hides(const SkRect& box) const {
        return box.right < window_.left - 1 || box.left > window_.right + 1 || box.bottom < window_.top - 1 ||
               box.top > window_.bottom + 1 || work_ > kMaxWork;
    }

private:
    using Cells = agg::rasterizer_cells_aa<agg::cell_aa>;
    using CellCursor = const agg::cell_aa* const*;

    /// In edges plus the pixels that they cross; it bounds both time and memory.
    static constexpr uint32_t kMaxWork = 4'000'000;
    static constexpr int kAreaShift = agg::poly_subpixel_shift + 1;

    bool begin(const SkPath& path, float margin, const SkIRect& device, const SkIRect& window);
    bool finish();
    void addCutEdge(SkPoint from, SkPoint to);
    void addLeftEdge(float fromY, float toY);
    void addLine(int x0, int y0, int x1, int y1);

    template <bool antiAlias>
    static unsigned coverageOf(int area, unsigned windingMask);
    template <bool antiAlias, class Sink>
    void sweepRow(int y, std::span<const SkIRect> band, Sink& sink) const;
    template <class Sink, class BandAt>
    void sweepRows(bool antiAlias, Sink& sink, BandAt bandAt);
    void trim();

    std::optional<Cells> cells_;
    SkRect device_;
    SkRect window_;
    SkIRect area_;
    uint32_t work_ = 0;
    bool evenOdd_ = false;
};

template <bool antiAlias>
inline unsigned Rasterizer::coverageOf(int area, unsigned windingMask) {
    constexpr unsigned kWhole = 256 << kAreaShift;
    unsigned amount = static_cast<unsigned>(std::abs(area)) & windingMask;
    // Even-odd folds the winding back at one; the other rule has the top bits in its mask and stops at one.
    amount = std::min(amount, windingMask == UINT32_MAX ? kWhole : 2 * kWhole - amount);
    if (!antiAlias) return amount >= kWhole / 2 ? 255 : 0;
    return (amount * 255 + kWhole / 2) / kWhole;
}

template <bool antiAlias, class Sink>
inline void Rasterizer::sweepRow(int y, std::span<const SkIRect> band, Sink& sink) const {
    CellCursor cell = cells_->scanline_cells(y);
    const CellCursor end = cell + cells_->scanline_num_cells(y);
    const unsigned windingMask = evenOdd_ ? (512 << kAreaShift) - 1 : UINT32_MAX;
    // Unsigned, since thousands of contours on top of each other may wrap it.
    unsigned winding = 0;
    const auto coverage = [&](unsigned area) {
        return coverageOf<antiAlias>(static_cast<int>(((winding << kAreaShift) - area) << 1) >> 1, windingMask);
    };

    sink.beginRow(y);
    for (const SkIRect& rect : band) {
        const int right = std::min(rect.right, area_.right);
        int x = std::max(rect.left, area_.left);
        if (x >= area_.right) break;
        for (; cell != end && (*cell)->x < x; ++cell) winding += (*cell)->cover;
        while (x < right) {
            const int next = cell == end ? right : std::min((*cell)->x, right);
            if (next > x) {
                if (const unsigned inside = coverage(0)) sink.run(x, next - x, inside);
            }
            if (next == right) break;
            unsigned area = 0;
            do {
                area += (*cell)->area;
                winding += (*cell)->cover;
            } while (++cell != end && (*cell)->x == next);
            sink.pixel(next, coverage(area));
            x = next + 1;
        }
    }
}

template <class Sink, class BandAt>
void Rasterizer::sweepRows(bool antiAlias, Sink& sink, BandAt bandAt) {
    std::span<const SkIRect> band;
    for (int y = area_.top; y < area_.bottom; ++y) {
        if (band.empty() || y >= band.front().bottom) band = bandAt(y);
        if (antiAlias) {
            sweepRow<true>(y, band, sink);
        } else {
            sweepRow<false>(y, band, sink);
        }
    }
    trim();
}

template <class Sink>
void Rasterizer::sweep(const SkRegion& clip, bool antiAlias, Sink& sink) {
    sweepRows(antiAlias, sink, [&](int y) {
        const std::span<const SkIRect> band = clip.rectsInRow(y);
        const auto isLeft = [this](const SkIRect& rect) { return rect.right <= area_.left; };
        return std::span(std::ranges::partition_point(band, isLeft), band.end());
    });
}

template <class Sink>
void Rasterizer::sweep(bool antiAlias, Sink& sink) {
    sweepRows(antiAlias, sink, [this](int) { return std::span<const SkIRect>(&area_, 1); });
}
