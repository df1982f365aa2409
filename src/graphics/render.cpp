/*
 * Connects a render target to a Skia canvas, keeps its clip and masks, and converts the
 * fixed-point types for Skia. A mask runs from ddRender_beginSubmitMask, which saves the canvas,
 * through the calls that add its pieces, to ddRender_endSubmitMask, which cuts the clip to them;
 * ddRender_disableMask restores the canvas after the masked content. Masks may nest, so these
 * calls must pair up like brackets. Binding a target drops all mask state.
 */
#include "graphics/render.h"

#include <algorithm>
#include <cmath>

namespace {

void bind(_ddRender* render, SkCanvas* canvas, SkBitmap* bitmap) {
    render->canvas = canvas;
    render->bitmap = bitmap;
    render->clip.setEmpty();
    render->submittingMask = false;
    render->masks.clear();
    // The entries are emptied but kept, since ddRender_beginSubmitMask reuses them by depth.
    for (ddMaskOutlines& mask : render->outlines) {
        mask.covered.setEmpty();
        mask.any = mask.unoutlined = false;
    }
    render->submitting = 0;
}

SkPaint clearingPaint() {
    SkPaint paint;
    paint.setXfermodeMode(SkXfermode::Mode::kClear);
    return paint;
}

SkColorMatrixFilter::Matrix colorMatrix(const _ddCXform& cx) {
    constexpr size_t kColumns = 5;
    const int16_t mults[] = {cx.rMult, cx.gMult, cx.bMult, cx.aMult};
    const int16_t adds[] = {cx.rAdd, cx.gAdd, cx.bAdd, cx.aAdd};
    SkColorMatrixFilter::Matrix matrix{};
    // Each row has four factors and an offset: green is row 1, with its factor at index 6 and its
    // offset at index 9. Factors are scaled so that kOne becomes 1, while offsets go in as they
    // are.
    for (size_t row = 0; row < std::size(mults); ++row) {
        matrix[row * kColumns + row] = static_cast<float>(mults[row]) / _ddCXform::kOne;
        matrix[row * kColumns + kColumns - 1] = adds[row];
    }
    return matrix;
}

float axisLength(float along, float across) {
    return across == 0 ? std::abs(along) : std::sqrt(along * along + across * across);
}

}  // namespace

void RenderInit(_ddRender* render, ddImage* image) {
    // An image without pixels leaves the previous target bound.
    if (!image || !image->pixels) return;
    if (!render->ownBitmap) render->ownBitmap = newSkBitmap();
    ddImageToSkBitmap(render->ownBitmap.get(), image);
    RenderInit2(render, render->ownBitmap.get());
}

void RenderInit1(_ddRender* render, SkCanvas* canvas) { bind(render, canvas, nullptr); }

void RenderInit2(_ddRender* render, SkBitmap* bitmap) {
    if (!bitmap) return;
    SkCanvas_setBitmapDevice(render->ownCanvas, *bitmap);
    // The canvas pointer is read only after the device has been set. It may still be null, and
    // then ddRender_saveCanvas binds again.
    bind(render, render->ownCanvas.get(), bitmap);
}

void ddRender_unbind(_ddRender* render) { bind(render, nullptr, nullptr); }

void ddRender_saveCanvas(_ddRender* render) {
    // The adapter may have been loaded only after the target was set.
    if (!render->canvas) RenderInit2(render, render->bitmap);
    SkCanvas_save(render->canvas);
}

void ddRender_restoreCanvas(_ddRender* render) { SkCanvas_restore(render->canvas); }

void ddRender_ClipRect(_ddRender* render, const ddUpdateList* list) {
    render->clip.setEmpty();
    for (const _ddRect& rect : ddUpdateList_getRects(list)) {
        SkIRect pixels = ddRectToSkIRect(rect);
        if (render->bitmap) pixels.intersect({0, 0, SkBitmap_width(render->bitmap), SkBitmap_height(render->bitmap)});
        if (!pixels.isEmpty()) render->clip.op(pixels, SkRegion::Op::kUnion);
    }
    // Replaces the canvas clip instead of narrowing it, so clips from earlier lists do not add up.
    // An empty list leaves nothing to draw on.
    SkCanvas_clipRegion(render->canvas, render->clip, SkRegion::Op::kReplace);
}

void ddRender_clear(_ddRender* render) {
    // A canvas bound through RenderInit1 has no bitmap here, and its contents are left alone.
    if (render->bitmap) SkCanvas_drawPaint(render->canvas, clearingPaint());
}

void ddRender_clearRect(_ddRender* render, const _ddRect& rect) {
    if (render->bitmap) SkCanvas_drawRect(render->canvas, ddRectToSkRect(rect), clearingPaint());
}

void ddRender_beginSubmitMask(_ddRender* render) {
    SkCanvas_save(render->canvas);
    // The entry records that the canvas was saved, and ddRender_disableMask restores only when it
    // finds one. ddRender_pushMask by itself saves nothing.
    ddRender_pushMask(render, {});
    if (render->submitting == render->outlines.size()) render->outlines.emplace_back();
    ++render->submitting;
    render->submittingMask = true;
}

void ddRender_addMaskOutline(_ddRender* render, const SkPath& outline) {
    if (render->submitting == 0 || !render->canvas) return;
    ddMaskOutlines& mask = render->outlines[render->submitting - 1];
    // The clip serves as scratch: it becomes this outline's part of the clip, joined to what the others covered.
    SkCanvas_save(render->canvas);
    // The intersection comes first, against the clip from before the mask; the union then adds the
    // earlier outlines. The other way round, the new outline would cut those away.
    SkCanvas_clipPath(render->canvas, outline, SkRegion::Op::kIntersect, true);
    if (mask.any) SkCanvas_clipRegion(render->canvas, mask.covered, SkRegion::Op::kUnion);
    mask.covered = SkCanvas_getTotalClip(render->canvas);
    mask.any = true;
    SkCanvas_restore(render->canvas);
}

void ddRender_addUnoutlinedMaskPiece(_ddRender* render) {
    // A mask made only of such pieces leaves the clip as it was. Once there is an outline as well,
    // the outlines alone decide.
    if (render->submitting > 0) render->outlines[render->submitting - 1].unoutlined = true;
}

void ddRender_endSubmitMask(_ddRender* render) {
    if (render->submitting == 0) return;
    ddMaskOutlines& mask = render->outlines[--render->submitting];
    // What the outlines cover lies within the clip already, with the clip's own soft edges. Without any it is empty.
    if (mask.any || !mask.unoutlined) SkCanvas_clipRegion(render->canvas, mask.covered, SkRegion::Op::kReplace);
    // Emptied for the next mask at this depth, which would otherwise begin with this one's area.
    mask.covered.setEmpty();
    mask.any = mask.unoutlined = false;
    // Stays true while an enclosing mask is still being submitted.
    render->submittingMask = render->submitting > 0;
}

void ddRender_disableMask(_ddRender* render) {
    if (ddRender_popMask(render)) SkCanvas_restore(render->canvas);
}

void ddRender_pushMask(_ddRender* render, ddMaskStack level) { render->masks.push_back(level); }

std::optional<ddMaskStack> ddRender_popMask(_ddRender* render) {
    if (render->masks.empty()) return std::nullopt;
    const ddMaskStack level = render->masks.back();
    render->masks.pop_back();
    return level;
}

SkMatrix ddMatrixToSkMatrix(const _ddMatrix& m) {
    SkMatrix matrix;
    // Has to come first, as setTranslate resets the other terms to the identity. Below, b is the
    // share of y in x' and so becomes the x skew, and c the y skew.
    matrix.setTranslate(fixedToFloat(m.tx), fixedToFloat(m.ty));
    matrix.setScaleX(fixedToFloat(m.a));
    matrix.setSkewX(fixedToFloat(m.b));
    matrix.setSkewY(fixedToFloat(m.c));
    matrix.setScaleY(fixedToFloat(m.d));
    return matrix;
}

SkRect ddRectToSkRect(const _ddRect& rect) {
    if (ddRect_isEmpty(rect)) return {};
    return {fixedToFloat(rect.xmin), fixedToFloat(rect.ymin), fixedToFloat(rect.xmax), fixedToFloat(rect.ymax)};
}

SkIRect ddRectToSkIRect(const _ddRect& rect) {
    if (ddRect_isEmpty(rect)) return {};
    // Rounding outward keeps pixels that the rectangle covers only in part.
    const _ddRect whole = ddRect_integerRect(rect);
    return {wholePixel(whole.xmin), wholePixel(whole.ymin), wholePixel(whole.xmax), wholePixel(whole.ymax)};
}

void SkiaApplyCxform(const _ddCXform& cx, SkPaint* paint, std::shared_ptr<SkColorMatrixFilter>& filter) {
    // Holds when nothing but the alpha factor differs from the default, so the paint's own alpha
    // will do without a filter. A factor of kOne leaves that alpha alone, and others are cut to 0
    // to 255.
    if (cx == _ddCXform{.aMult = cx.aMult}) {
        paint->setColorFilter(nullptr);
        if (cx.aMult != _ddCXform::kOne) paint->setAlpha(static_cast<uint8_t>(std::clamp<int>(cx.aMult, 0, 255)));
        return;
    }
    if (filter) {
        // Changes the shared filter in place, so a paint that still holds it sees the new matrix
        // too.
        filter->setMatrix(colorMatrix(cx));
    } else {
        filter = std::make_shared<SkColorMatrixFilter>(colorMatrix(cx));
    }
    paint->setColorFilter(filter);
}

float getStrokeWidthFactor(const SkMatrix& m) {
    // The mean length of the two mapped axes: scales of 2 and 4 give 3, and a pure rotation gives
    // 1.
    return (axisLength(m.getScaleX(), m.getSkewY()) + axisLength(m.getScaleY(), m.getSkewX())) * 0.5F;
}

void clipPathHelper(SkRegion* region, const SkPath& path, SkRegion::Op op) {
    // Any other operation leaves the region as it is.
    if (op == SkRegion::Op::kIntersect) region->setPath(path, *region);
}
