// The render context: a canvas bound to a target, the clip of the frame, and the stack of masks. A frame is
// saveCanvas, ClipRect, clear, drawing, restoreCanvas. A context without a canvas takes all of these and does nothing.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "graphics/cxform.h"
#include "graphics/image.h"
#include "graphics/matrix.h"
#include "graphics/skia_adapter.h"
#include "graphics/update_list.h"
#include "skia/sk_color_matrix_filter.h"

/// One open mask. The clip that it narrowed, soft edges included, waits among the canvas's own saves.
struct ddMaskStack {};

/// What the outlines of a mask that is being submitted cover together.
struct ddMaskOutlines {
    /// Each outline as far as the clip let it through, joined to the others.
    SkRegion covered;
    bool any = false;
    /// Whether a piece without an outline, such as a text field, was met. The union of no outline is empty, so a mask
    /// without any hides everything, unless it has such a piece: then it narrows nothing.
    bool unoutlined = false;
};

struct _ddRender {
    /// Null until bound, and without an adapter.
    SkCanvas* canvas = nullptr;
    /// The target; null when bound to a canvas only.
    SkBitmap* bitmap = nullptr;
    std::unique_ptr<SkCanvas> ownCanvas;
    SkBitmapPtr ownBitmap;

    /// Whoever draws with it resets it afterwards.
    SkPaint paint;
    /// The dirty pixels of the frame.
    SkRegion clip;

    /// While set, shapes hand their outlines to the mask instead of painting.
    bool submittingMask = false;
    /// From outermost to innermost.
    std::vector<ddMaskStack> masks;
    /// The first `submitting` belong to the masks that are being submitted, from outermost to innermost. The rest
    /// are kept for their capacity.
    std::vector<ddMaskOutlines> outlines;
    size_t submitting = 0;

    /// Reused from draw to draw, so that drawing allocates nothing.
    std::shared_ptr<SkColorMatrixFilter> filter;
    SkPath scratchPath;
};

// Binding closes all masks. The context does not keep its target alive: bind it anew, or unbind it, before the target
// goes away.

/// Does nothing for a null image or one without pixels.
void RenderInit(_ddRender* render, ddImage* image);
void RenderInit1(_ddRender* render, SkCanvas* canvas);
/// Does nothing for a null bitmap.
void RenderInit2(_ddRender* render, SkBitmap* bitmap);
void ddRender_unbind(_ddRender* render);

void ddRender_saveCanvas(_ddRender* render);
void ddRender_restoreCanvas(_ddRender* render);

/// Replaces the clip by the whole pixels of the list's rectangles.
void ddRender_ClipRect(_ddRender* render, const ddUpdateList* list);

/// Makes the clip, or the part of it in `rect`, transparent. Only a context with a bitmap clears.
void ddRender_clear(_ddRender* render);
void ddRender_clearRect(_ddRender* render, const _ddRect& rect);

// A mask: begin, draw its shapes, end, draw what it masks, disable. It lets through what any of its shapes covers, and
// nothing when it has none.
// A mask may be opened while another is being submitted: the shapes submitted to that one are then narrowed by it.

void ddRender_beginSubmitMask(_ddRender* render);
/// Adds a filled path, on the canvas's pixels, to the mask that is being submitted.
void ddRender_addMaskOutline(_ddRender* render, const SkPath& outline);
/// Tells the mask that is being submitted of a piece that has no outline to add.
void ddRender_addUnoutlinedMaskPiece(_ddRender* render);
void ddRender_endSubmitMask(_ddRender* render);
/// Closes the innermost mask, if any.
void ddRender_disableMask(_ddRender* render);
void ddRender_pushMask(_ddRender* render, ddMaskStack level);
std::optional<ddMaskStack> ddRender_popMask(_ddRender* render);

SkMatrix ddMatrixToSkMatrix(const _ddMatrix& m);
/// The empty rectangle stays empty.
SkRect ddRectToSkRect(const _ddRect& rect);
/// Rounded outward.
SkIRect ddRectToSkIRect(const _ddRect& rect);

/// Puts the transform on the paint: as its alpha where that is enough, else as a filter. `filter` is the caller's
/// place for one, usually a context's; it is made at the first need and reused after that.
void SkiaApplyCxform(const _ddCXform& cx, SkPaint* paint, std::shared_ptr<SkColorMatrixFilter>& filter);

/// How much a matrix scales line widths: the mean of what it does to the two axes.
float getStrokeWidthFactor(const SkMatrix& m);
inline float ComputeStrokeWidth(float width, float factor) { return width == 0 ? 0 : width * factor; }

/// Intersects the region with the path; every other operation leaves it as it is.
void clipPathHelper(SkRegion* region, const SkPath& path, SkRegion::Op op);
