/*
 * Drawing turns a shape into whole pixels, a glyph picture or edges in one shared rasterizer, and
 * a short-lived blitter then writes it to the device through the clip. The clip is a region of
 * pixels with an optional mask of soft coverage: narrowClip cuts the region, softenClip multiplies
 * coverage in, and unite takes the greater of two coverages. Saves keep copies of the clip on a
 * stack. The scratch path and region are refilled by later calls, so nothing may hold on to them.
 */
#include "skia/sk_canvas.h"

#include "skia/raster/bitmap_shader.h"
#include "skia/raster/blitter.h"
#include "skia/raster/clip_mask.h"
#include "skia/raster/rasterizer.h"
#include "skia/raster/rounding.h"
#include "skia/text/glyph_cache.h"
#include "skia/text/utf16.h"

/// The clip lies inside the device, and inside its own mask when it has one.
struct SkCanvas::State {
    // The mask pointer is borrowed from the clip, so a blitter must be used up before the clip
    // changes.
    Blitter blitter(const SkPaint& paint, const SkShader* shader) const {
        return {device, clip, clip.mask_.get(), paint, shader};
    }

    void fill(const SkPath& path, const SkPaint& paint, const SkShader* shader) {
        // When the rasterizer answers false, nothing is blitted.
        if (rasterizer.fill(path, bounds, clip.getBounds())) blitter(paint, shader).blitPath(rasterizer);
    }

    void fill(const SkRect& rect, const SkMatrix& matrix, const SkPaint& paint, const SkShader* shader) {
        const SkPath& path = outlineOf(rect, matrix);
        if (!path.isFinite()) return;
        const SkIRect pixels = nearestPixels(path.getBounds());
        const bool upright = matrix.getSkewX() == 0 && matrix.getSkewY() == 0;
        // An upright rectangle skips the rasterizer when no pixel needs partial coverage. Without
        // antialiasing, edges at 10.5 and 20.6 give ceil(10.0) = 10 and ceil(20.1) = 21, so pixels
        // 10 to 20 are filled. With antialiasing the bounds must already be whole numbers; an edge
        // at 2.25 takes the slower way.
        if (upright && (!paint.isAntiAlias() || path.getBounds() == toRect(pixels))) {
            blitter(paint, shader).blitRect(pixels);
        } else {
            fill(path, paint, shader);
        }
    }

    // The result is scratchPath itself, valid until the next call that refills it.
    const SkPath& outlineOf(const SkRect& rect, const SkMatrix& matrix) {
        scratchPath.reset();
        scratchPath.addRect(rect);
        scratchPath.transform(matrix);
        return scratchPath;
    }

    /// Narrows the clip's pixels and keeps its soft edges.
    template <class Shape>
    bool narrowClip(const Shape& shape) {
        // The mask is set aside while the region is cut and returns only if pixels are left. It
        // keeps its own bounds, which may then be larger than the clip's.
        std::shared_ptr<const SkClipMask> mask = std::move(clip.mask_);
        if (!clip.op(shape, SkRegion::Op::kIntersect)) return false;
        clip.mask_ = std::move(mask);
        return true;
    }

    /// Multiplies the clip by a mask that `fillMask` fills over the clip's bounds, or answers false about.
    template <class Fill>
    bool softenClip(Fill fillMask) {
        const std::shared_ptr<SkClipMask> mask = masks.take(clip.getBounds());
        // Without a mask, or with a shape that could not be filled into it, the clip becomes
        // empty, so that too little is drawn rather than too much.
        if (!mask || !fillMask(*mask)) {
            clip.setEmpty();
            return false;
        }
        // Many masks are upright rectangles on whole pixels, and need not slow down what is drawn through them.
        if (mask->isOpaque()) return true;
        // Nested soft clips multiply: a pixel half covered by both ends up covered by a quarter.
        // The early return above leaves an older mask in place, since full coverage would not
        // change it.
        if (clip.mask_) mask->multiply(*clip.mask_);
        clip.mask_ = mask;
        return true;
    }

    /// Joins the region's pixels to the clip's. Each is covered as much as the more of the two covers it.
    bool unite(const SkRegion& region) {
        // Two hard-edged regions need no mask. The region may reach past the device, so the union
        // is cut back to the bounds.
        if (!clip.mask_ && !region.mask_) {
            clip.op(region, SkRegion::Op::kUnion);
            return narrowClip(bounds);
        }
        // The union changes the clip, so its former pixels and coverage must be copied before it.
        joining = clip;
        clip.op(region, SkRegion::Op::kUnion);
        const std::shared_ptr<SkClipMask> mask = narrowClip(bounds) ? masks.take(clip.getBounds()) : nullptr;
        if (mask) {
            raiseCoverage(*mask, joining);
            raiseCoverage(*mask, region);
            if (!mask->isOpaque()) clip.mask_ = mask;
        } else {
            clip.setEmpty();
        }
        // Lets go of the old mask, so that its memory can be reused.
        joining.setEmpty();
        return !clip.isEmpty();
    }

    static void raiseCoverage(SkClipMask& mask, const SkRegion& part) {
        const SkClipMask* soft = part.mask_.get();
        // The rectangle is a copy because intersect shrinks it, first to the mask that is written
        // and then to the one that is read.
        for (SkIRect rect : part.rects()) {
            if (rect.intersect(mask.bounds) && (!soft || rect.intersect(soft->bounds))) mask.raise(rect, soft);
        }
    }

    SkBitmap device;
    SkIRect bounds;
    SkRegion clip;
    /// The clip before a union, kept for its coverage.
    SkRegion joining;
    /// Only the first `depth` are open; the rest are kept for their capacity.
    std::vector<SkRegion> saved;
    size_t depth = 0;

    Rasterizer rasterizer;
    ClipMaskPool masks;
    SkPath scratchPath;
    SkRegion scratchRegion;
};

SkCanvas::SkCanvas() : state_(std::make_unique<State>()) {}

SkCanvas::SkCanvas(const SkBitmap& bitmap) : SkCanvas() { setBitmapDevice(bitmap); }

SkCanvas::~SkCanvas() = default;

void SkCanvas::setBitmapDevice(const SkBitmap& bitmap) {
    while (state_->depth > 0) restore();
    state_->device = bitmap;
    // A bitmap without pixels gives empty bounds, and with them an empty clip.
    state_->bounds = bitmap.readyToDraw() ? SkIRect{0, 0, bitmap.width(), bitmap.height()} : SkIRect();
    state_->clip.setRect(state_->bounds);
}

void SkCanvas::save() {
    if (state_->depth == state_->saved.size()) state_->saved.emplace_back();
    state_->saved[state_->depth] = state_->clip;
    ++state_->depth;
}

void SkCanvas::restore() {
    if (state_->depth == 0) return;
    SkRegion& saved = state_->saved[--state_->depth];
    // Copied rather than moved, so the slot keeps its capacity for the next save. Emptying it then
    // gives up its share of the mask.
    state_->clip = saved;
    saved.setEmpty();
}

int SkCanvas::getSaveCount() const { return static_cast<int>(state_->depth) + 1; }

const SkRegion& SkCanvas::getTotalClip() const { return state_->clip; }

bool SkCanvas::clipRegion(const SkRegion& region, SkRegion::Op op) {
    SkRegion& clip = state_->clip;
    // The caller may hand back the reference from getTotalClip. The clip combined with itself
    // stays as it is, and the steps below would change the region while reading it.
    if (&region == &clip) return !clip.isEmpty();
    if (op == SkRegion::Op::kUnion) return state_->unite(region);
    if (op == SkRegion::Op::kReplace) {
        clip = region;
        return state_->narrowClip(state_->bounds);
    }
    const std::shared_ptr<const SkClipMask> soft = region.mask_;
    if (!state_->narrowClip(region)) return false;
    // If both share one mask, as a saved copy of the clip does, its coverage already counts.
    // Multiplying again would turn a half-covered edge into a quarter.
    if (!soft || soft == clip.mask_) return true;
    return state_->softenClip([&](SkClipMask& mask) {
        // Starting from full coverage, the multiplication leaves just the region's own coverage
        // within the new mask's bounds.
        std::ranges::fill(mask.coverage, UINT8_MAX);
        mask.multiply(*soft);
        return true;
    });
}

bool SkCanvas::clipRect(const SkRect& rect, SkRegion::Op op) {
    state_->scratchRegion.setRect(nearestPixels(rect));
    return clipRegion(state_->scratchRegion, op);
}

bool SkCanvas::clipPath(const SkPath& path, SkRegion::Op op, bool antiAlias) {
    State& state = *state_;
    if (!antiAlias || op == SkRegion::Op::kUnion) {
        // An intersection can only keep pixels of the present clip, so its bounds limit the work.
        // A union or replacement may reach any pixel of the device.
        state.scratchRegion.setRect(op == SkRegion::Op::kIntersect ? state.clip.getBounds() : state.bounds);
        state.scratchRegion.setPath(path, state.scratchRegion);
        return clipRegion(state.scratchRegion, op);
    }
    // Once the clip is the whole device, a replacement is the same as an intersection.
    if (op == SkRegion::Op::kReplace) state.clip.setRect(state.bounds);
    // Cutting to the path's box first keeps the mask small, and a path wholly outside ends here
    // without one.
    if (!state.narrowClip(path.getBounds().roundOut())) return false;
    return state.softenClip([&](SkClipMask& mask) {
        if (!state.rasterizer.fill(path, state.bounds, mask.bounds)) return false;
        mask.paint(state.rasterizer, true);
        return true;
    });
}

void SkCanvas::drawPaint(const SkPaint& paint) { state_->blitter(paint, paint.getShader()).blitRect(state_->bounds); }

void SkCanvas::drawColor(SkColor color, SkXfermode::Mode mode) {
    SkPaint paint;
    paint.setColor(color);
    paint.setXfermodeMode(mode);
    drawPaint(paint);
}

void SkCanvas::drawRect(const SkRect& rect, const SkPaint& paint) {
    // The outline lives in scratchPath, which drawPath reads without refilling it.
    if (paint.getStyle() == SkPaint::Style::kStroke) return drawPath(state_->outlineOf(rect, SkMatrix()), paint);
    state_->fill(rect, SkMatrix(), paint, paint.getShader());
}

void SkCanvas::drawPath(const SkPath& path, const SkPaint& paint) {
    State& state = *state_;
    if (paint.getStyle() == SkPaint::Style::kFill) return state.fill(path, paint, paint.getShader());
    if (state.rasterizer.stroke(path, paint.getStrokeWidth(), state.bounds, state.clip.getBounds())) {
        state.blitter(paint, paint.getShader()).blitPath(state.rasterizer);
    }
}

void SkCanvas::drawBitmap(const SkBitmap& bitmap, float x, float y, const SkPaint* paint) {
    SkMatrix matrix;
    matrix.setTranslate(x, y);
    drawBitmapMatrix(bitmap, matrix, paint);
}

void SkCanvas::drawBitmapMatrix(const SkBitmap& bitmap, const SkMatrix& matrix, const SkPaint* paint) {
    if (!bitmap.readyToDraw()) return;
    // The shader lives on the stack, which is enough because the fill ends before this method
    // returns.
    BitmapShader shader(bitmap, SkShader::TileMode::kClamp, SkShader::TileMode::kClamp);
    shader.setLocalMatrix(matrix);
    const SkPaint plain;
    // The outline and the shader use the same matrix, so the bitmap's corners land on the corners
    // of the filled shape.
    state_->fill(toRect({0, 0, bitmap.width(), bitmap.height()}), matrix, paint ? *paint : plain, &shader);
}

void SkCanvas::drawText(std::u16string_view text, float x, float y, const SkPaint& paint) {
    State& state = *state_;
    const float size = textSizeOf(paint);
    if (size == 0 || state.clip.isEmpty() || !std::isfinite(x + y)) return;
    const Blitter blitter = state.blitter(paint, paint.getShader());
    const int baseline = nearestPixel(y);
    while (!text.empty()) {
        const char32_t code = takeCharacter(text);
        // Only the drawn origin is rounded, while x keeps its fraction, so errors do not add up.
        // With advances of 7.4 from 0 the glyphs start at 0, 7, 15 and 22; rounding each advance
        // would put the last at 21.
        const int origin = nearestPixel(x);
        if (size <= kMaxPictureSize) {
            const std::shared_ptr<const Glyph> glyph = glyphPicture(code, size, paint.isAntiAlias());
            blitter.blitPicture(glyph->picture, origin, baseline);
            x += glyph->advance * size;
        } else {
            // Glyphs above kMaxPictureSize are filled as paths. Outline and advance are both in
            // units of the text size, hence the scaling by size.
            const std::shared_ptr<const Glyph> glyph = glyphOutline(code);
            SkMatrix placement;
            placement.setTranslate(static_cast<float>(origin), static_cast<float>(baseline));
            placement.setScaleX(size);
            placement.setScaleY(size);
            glyph->outline.transform(placement, &state.scratchPath);
            state.fill(state.scratchPath, paint, paint.getShader());
            x += glyph->advance * size;
        }
    }
}
