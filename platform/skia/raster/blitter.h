// Lays one paint on a bitmap, span by span. Every road through it uses the same arithmetic: the source is scaled by
// the coverage, and then goes over the destination.
#pragma once

#include <optional>

#include "skia/raster/sampling.h"
#include "skia/sk_bitmap.h"
#include "skia/sk_paint.h"
#include "skia/sk_region.h"

class Rasterizer;

/// Lives for one draw, and only refers to its arguments.
class Blitter {
public:
    /// `shader`, which may be null, stands in for the paint's. The mask, if any, covers the clip.
    Blitter(const SkBitmap& device, const SkRegion& clip, const SkClipMask* mask, const SkPaint& paint,
            const SkShader* shader);

    // Each of these draws only inside the clip.
    void blitRect(const SkIRect& rect) const;
    /// The picture is moved by (dx, dy).
    void blitPicture(const SkClipMask& picture, int dx, int dy) const;
    void blitPath(Rasterizer& rasterizer) const;

private:
    class SpanSink;

    /// Spans are worked in pieces of at most this many pixels, on the stack.
    static constexpr int kPiece = 256;

    bool isInvisible() const { return !shader_ && !clears_ && color_ == 0; }
    /// One colour over ARGB_8888 without a soft clip: most of what a movie draws.
    bool isPlain() const { return !shader_ && !mask_ && device_.config() == SkBitmap::Config::kARGB_8888; }

    template <class Action>
    void forEachRow(SkIRect rect, Action action) const;
    /// Null coverage is full.
    void blitSpan(int x, int y, int count, const uint8_t* coverage) const;
    void blitPiece(int x, int y, int count, const uint8_t* coverage) const;
    void blend(int x, int y, int count, const uint8_t* coverage, uint32_t* destination) const;
    void shade(int x, int y, int count, uint32_t* source) const;

    const SkBitmap& device_;
    const SkRegion& clip_;
    const SkClipMask* mask_;
    const SkPaint& paint_;
    const bool clears_;
    /// Null when every pixel is `color_`, which is premultiplied and already faded and filtered.
    const SkShader* shader_ = nullptr;
    std::optional<SkSampling> sampling_;
    uint32_t color_ = 0;
};
