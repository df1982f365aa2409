// A set of whole pixels, kept as rectangles in bands: the rectangles of a band share their top and bottom, are sorted
// and do not touch, and two bands that touch differ. Equal sets therefore have equal rectangles.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "skia/sk_rect.h"

class SkPath;
struct SkClipMask;

/// Emptying a region and assigning to it keep its capacity, so a reused one allocates nothing.
///
/// A region that came from SkCanvas::getTotalClip also carries the coverage of that clip's antialiased paths. Copies
/// share it, and SkCanvas::clipRegion puts it back in force. Every operation below that changes a region drops it.
///
/// Operations that answer bool answer whether the result holds a pixel.
class SK_API SkRegion {
public:
    enum class Op : uint8_t { kIntersect, kUnion, kReplace };

    /// A result of more rectangles than this becomes its bounds. No set of pixels on a 480 x 800 screen needs as many.
    static constexpr size_t kMaxRects = size_t{1} << 18;

    SkRegion() = default;
    explicit SkRegion(const SkIRect& rect) { setRect(rect); }

    /// Compares the pixels, not the coverage.
    bool operator==(const SkRegion& other) const { return rects_ == other.rects_; }

    bool isEmpty() const { return rects_.empty(); }
    bool isRect() const { return rects_.size() == 1; }
    /// All zero when empty.
    const SkIRect& getBounds() const { return bounds_; }
    bool contains(int32_t x, int32_t y) const;

    /// From top to bottom, then from left to right.
    std::span<const SkIRect> rects() const { return rects_; }
    /// The band that holds row y, if any.
    std::span<const SkIRect> rectsInRow(int32_t y) const;

    void setEmpty();
    bool setRect(const SkIRect& rect);
    /// Becomes the pixels of `clip` that the filled path covers at least by half, as far as a bitmap could hold
    /// them. `clip` may be this region.
    bool setPath(const SkPath& path, const SkRegion& clip);

    /// A union with a rectangle rebuilds only the bands that it meets, so thousands may be added one by one.
    bool op(const SkIRect& rect, Op op);
    bool op(const SkRegion& other, Op op);

private:
    friend class SkCanvas;

    /// `limit` stands in for a result of too many rectangles.
    bool setRects(std::span<const SkIRect> rects, SkIRect limit);
    bool unite(SkIRect rect);

    std::vector<SkIRect> rects_;
    SkIRect bounds_;
    std::shared_ptr<const SkClipMask> mask_;
};
