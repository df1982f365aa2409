/*
 * Draws a paint's colour or shader through a clip onto a bitmap. The constructor reduces the paint
 * to clearing, a single colour, or a shader with its sampling. Rectangles and pictures are cut
 * into clipped rows by forEachRow; paths come from the rasterizer as coverage, which ColorSink
 * blends at once and SpanSink gathers into spans. blitSpan fills plain spans directly and cuts the
 * others into pieces of at most kPiece pixels, the size of the stack buffers in which mask,
 * shading and destination are then combined.
 */
#include "skia/raster/blitter.h"

#include "skia/raster/clip_mask.h"
#include "skia/raster/pixels.h"
#include "skia/raster/rasterizer.h"
#include "skia/sk_color_matrix_filter.h"
#include "skia/sk_shader.h"

namespace {

inline void blendColor(uint32_t color, uint32_t* pixels, int count) {
    // An opaque colour replaces what is there, so the destination need not be read.
    if (color >> 24 == kOpaque) {
        computePixels(pixels, count, [color](auto at) { return at(color); });
    } else {
        computePixels(pixels, count, [color, pixels](auto at) { return sourceOver(at(color), at(pixels)); });
    }
}

/// Blends as the rasterizer goes, with nothing in between.
struct ColorSink {
    // Must come before the first pixel of a row, as it sets the pointer that pixel and run write
    // through.
    void beginRow(int y) { row = device.row<uint32_t>(y); }
    void pixel(int x, unsigned coverage) const { row[x] = sourceOver(scalePixel(color, coverage), row[x]); }
    void run(int x, int length, unsigned coverage) const {
        blendColor(coverage == kOpaque ? color : scalePixel(color, coverage), row + x, length);
    }

    const SkBitmap& device;
    const uint32_t color;
    uint32_t* row = nullptr;
};

// The pattern is tied to the position on the device, so separate spans and pieces join without a
// seam. Thresholds go from 7 to 247; x = 5, y = 2 gives 11 * 16 + 7 = 183.
uint32_t ditherAt(int x, int y) {
    static constexpr uint8_t kOrder[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return kOrder[y & 3][x & 3] * 16 + 7;
}

}  // namespace

/// Gathers neighbouring pixels into spans, so that the shader is asked for many at once.
class Blitter::SpanSink {
public:
    explicit SpanSink(const Blitter& blitter) : blitter_(blitter) {}

    void beginRow(int y) {
        // What was gathered belongs to the previous row, so it goes out before y_ changes.
        flush();
        y_ = y;
    }

    void pixel(int x, unsigned coverage) { *extend(x, 1) = coverage; }

    void run(int x, int length, unsigned coverage) {
        if (coverage == kOpaque && length >= kLongRun) return blitter_.blitSpan(x, y_, length, nullptr);
        for (int done = 0; done < length; done += kPiece) {
            const int count = std::min(kPiece, length - done);
            std::fill_n(extend(x + done, count), count, coverage);
        }
    }

    void flush() {
        if (count_ != 0) blitter_.blitSpan(x_, y_, count_, coverage_);
        count_ = 0;
    }

private:
    /// From this length, a span of its own costs less than scaling every pixel by full coverage.
    static constexpr int kLongRun = 96;

    // Reserves room for count pixels at x, after a flush if they do not adjoin or fit. With x_ =
    // 10 and count_ = 5, a call for 3 pixels at 15 leaves x_ at 10 and returns coverage_ + 5. The
    // count must not exceed kPiece, which run ensures by cutting.
    uint8_t* extend(int x, int count) {
        if (x != x_ + count_ || count_ + count > kPiece) flush();
        x_ = x - count_;
        count_ += count;
        return coverage_ + (count_ - count);
    }

    const Blitter& blitter_;
    int x_ = 0;
    int y_ = 0;
    int count_ = 0;
    uint8_t coverage_[kPiece];
};

Blitter::Blitter(const SkBitmap& device, const SkRegion& clip, const SkClipMask* mask, const SkPaint& paint,
                 const SkShader* shader)
    : device_(device),
      clip_(clip),
      mask_(mask),
      paint_(paint),
      clears_(paint.getXfermodeMode() == SkXfermode::Mode::kClear) {
    if (clears_) return;
    SkColor color = paint.getColor();
    if (shader) {
        const std::optional<SkColor> only = shader->asColor();
        if (!only) {
            sampling_ = SkSampling::through(shader->getLocalMatrix(), paint.isFilterBitmap());
            // A paint with alpha 0 still needs its shader when there is a colour filter, since the
            // filter may give visible colours. shader_ is set just when sampling_ holds a value,
            // on which shade relies.
            if (sampling_ && (paint.getAlpha() != 0 || paint.getColorFilter())) shader_ = shader;
            return;
        }
        color = uint32_t{multiplyCoverage(SkColorGetA(*only), paint.getAlpha())} << 24 | (*only & 0xFFFFFF);
    }
    color_ = pixelOfColor(paint.getColorFilter() ? paint.getColorFilter()->filterColor(color) : color);
}

template <class Action>
void Blitter::forEachRow(SkIRect rect, Action action) const {
    if (isInvisible() || !rect.intersect(clip_.getBounds())) return;
    const std::span<const SkIRect> rects = clip_.rects();
    const auto isAbove = [&](const SkIRect& part) { return part.bottom <= rect.top; };
    // The search relies on the clip's rectangles being in order from top to bottom. For rows 20 to
    // 30 and bands 0-10, 10-25 and 25-40, it starts at the second band and the loop ends after the
    // third.
    for (auto next = std::ranges::partition_point(rects, isAbove); next != rects.end() && next->top < rect.bottom;
         ++next) {
        SkIRect part = *next;
        if (!part.intersect(rect)) continue;
        for (int y = part.top; y < part.bottom; ++y) action(part.left, y, part.width());
    }
}

void Blitter::blitRect(const SkIRect& rect) const {
    forEachRow(rect, [this](int x, int y, int count) { blitSpan(x, y, count, nullptr); });
}

void Blitter::blitPicture(const SkClipMask& picture, int dx, int dy) const {
    const SkIRect& bounds = picture.bounds;
    forEachRow({bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy},
               [&](int x, int y, int count) { blitSpan(x, y, count, picture.at(x - dx, y - dy)); });
}

void Blitter::blitPath(Rasterizer& rasterizer) const {
    if (isPlain() && !clears_) {
        ColorSink sink{device_, color_};
        rasterizer.sweep(clip_, paint_.isAntiAlias(), sink);
    } else {
        SpanSink sink(*this);
        rasterizer.sweep(clip_, paint_.isAntiAlias(), sink);
        // No later call would push out the last span.
        sink.flush();
    }
}

// Null coverage means full coverage. The span must already be clipped, as nothing below cuts it to
// the clip's rectangles.
void Blitter::blitSpan(int x, int y, int count, const uint8_t* coverage) const {
    if (!coverage && isPlain()) {
        uint32_t* pixels = device_.row<uint32_t>(y) + x;
        if (clears_) {
            std::fill_n(pixels, count, 0);
        } else {
            blendColor(color_, pixels, count);
        }
        return;
    }
    for (int done = 0; done < count; done += kPiece) {
        blitPiece(x + done, y, std::min(kPiece, count - done), coverage ? coverage + done : nullptr);
    }
}

void Blitter::blitPiece(int x, int y, int count, const uint8_t* coverage) const {
    uint8_t masked[kPiece];
    // Both kinds of coverage are multiplied; a mask alone is used where it lies, without a copy.
    if (mask_ && coverage) {
        const uint8_t* soft = mask_->at(x, y);
        for (int i = 0; i < count; ++i) masked[i] = multiplyCoverage(coverage[i], soft[i]);
        coverage = masked;
    } else if (mask_) {
        coverage = mask_->at(x, y);
    }

    withStoredType(device_, [&]<class Stored>(Stored) {
        Stored* row = device_.row<Stored>(y) + x;
        if constexpr (sizeof(Stored) == sizeof(uint32_t)) {
            blend(x, y, count, coverage, row);
        } else {
            uint32_t pixels[kPiece];
            readPixels(device_, x, y, count, pixels);
            blend(x, y, count, coverage, pixels);
            for (int i = 0; i < count; ++i) {
                // Dithering must not stir a pixel that nothing was drawn on.
                if (pixels[i] == expandPixel(row[i])) continue;
                row[i] = narrowPixel<Stored>(pixels[i], paint_.isDither() ? ditherAt(x + i, y) : kNoDither);
            }
        }
    });
}

void Blitter::blend(int x, int y, int count, const uint8_t* coverage, uint32_t* destination) const {
    uint32_t source[kPiece];
    // Clearing reads no source, so the buffer stays unfilled then.
    if (!clears_) shade(x, y, count, source);
    if (!coverage && clears_) {
        std::fill_n(destination, count, 0);
    } else if (!coverage) {
        computePixels(destination, count, [&](auto at) { return sourceOver(at(source), at(destination)); });
    } else {
        uint32_t factors[kPiece];
        std::copy_n(coverage, count, factors);
        if (clears_) {
            // Clearing by coverage keeps the rest: 64 leaves 191 parts in 255.
            computePixels(destination, count,
                          [&](auto at) { return scalePixel(at(destination), kOpaque - at(factors)); });
        } else {
            computePixels(destination, count,
                          [&](auto at) { return sourceOver(scalePixel(at(source), at(factors)), at(destination)); });
        }
    }
}

void Blitter::shade(int x, int y, int count, uint32_t* source) const {
    if (!shader_) return computePixels(source, count, [color = color_](auto at) { return at(color); });
    const std::span<uint32_t> pixels(source, count);
    shader_->shadeSpan(*sampling_, x, y, pixels);
    // The paint's alpha goes in before the colour filter, in the same order as the constructor
    // applies them to a single colour.
    if (const uint32_t alpha = paint_.getAlpha(); alpha != kOpaque) {
        computePixels(source, count, [&](auto at) { return scalePixel(at(source), at(alpha)); });
    }
    if (paint_.getColorFilter()) paint_.getColorFilter()->filterSpan(pixels);
}
