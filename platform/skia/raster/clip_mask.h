// Coverage over a rectangle: the soft part of a clip, and the picture of a glyph.
#pragma once

#include <memory>
#include <vector>

#include "skia/sk_rect.h"

class Rasterizer;

struct SkClipMask {
    /// Covers the rectangle with nothing, keeping the capacity.
    void reset(const SkIRect& rect);
    /// Takes the coverage of what the rasterizer has prepared, with the mask's bounds as its window.
    void paint(Rasterizer& rasterizer, bool antiAlias);
    /// The other's bounds hold this mask's.
    void multiply(const SkClipMask& other);
    /// Raises the coverage within the rectangle to the other's there, or to full without one. Both masks hold the
    /// rectangle.
    void raise(const SkIRect& rect, const SkClipMask* other);
    bool isOpaque() const;

    const uint8_t* at(int x, int y) const { return &coverage[offsetOf(x, y)]; }
    size_t offsetOf(int x, int y) const {
        return static_cast<size_t>(y - bounds.top) * bounds.width() + (x - bounds.left);
    }

    SkIRect bounds;
    std::vector<uint8_t> coverage;
};

/// The masks of one canvas. One that nobody else holds any longer is used again.
class ClipMaskPool {
public:
    /// A mask of no coverage; null when those in use leave no room for it.
    std::shared_ptr<SkClipMask> take(const SkIRect& bounds);

private:
    std::vector<std::shared_ptr<SkClipMask>> masks_;
};
