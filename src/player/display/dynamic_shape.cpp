/*
 * Records a script's drawing calls in a shape and turns that shape into a drawable instance when
 * the next update pass comes. Each recording call goes through beginChange, which discards the
 * instance and sets `changed`; the update pass then rebuilds once, however many calls were made.
 * The pen, the start of the path and the count of open fills are kept beside the shape, so that a
 * fill can be closed with a line back to its start. The draw pass only uses what the update pass
 * has built.
 */
#include "player/display/dynamic_shape.h"

#include <utility>

#include "foundation/limits.h"
#include "graphics/color.h"
#include "graphics/shape_drawing.h"
#include "graphics/update_list.h"

namespace {

uint32_t colorOf(int rgb, int alpha) { return withAlpha(static_cast<uint32_t>(rgb), static_cast<uint8_t>(alpha)); }

/// The shape to record a call in; null when it is full.
_ddShape* beginChange(ddDynamicShape* drawing) {
    if (!drawing->shape) drawing->shape = dd_newShape();
    // A full shape leaves `changed` and the instance alone, so what was drawn so far stays
    // visible. Callers skip the record but still move the pen.
    if (drawing->shape->records.size() >= limits::kDrawingRecords) return nullptr;
    drawing->changed = true;
    // An instance stands for the shape as it was when the instance was made.
    drawing->instance.reset();
    return drawing->shape.get();
}

void beginFill(ddDynamicShape* drawing, _ddFill fill) {
    // Ending the previous fill first means that openFills is never more than 1.
    ddDynamicShape_close(drawing);
    _ddShape* shape = beginChange(drawing);
    if (!shape) return;
    // Fill numbers here are one above the index that ddShape_addFill returns.
    ddShape_setLeftFill(shape, 0, ddShape_addFill(shape, std::move(fill)) + 1);
    ++drawing->openFills;
}

void ddDynamicShape_getUpdateList(ddDynamicShape* drawing, ddUpdateList* list, const _ddMatrix& parentMatrix) {
    // A new instance does not know where the old one was.
    if (!drawing->instance) ddUpdateList_includeRect(list, std::exchange(drawing->bounds, ddInvalidRect));
    if (drawing->changed) ddDynamicShape_build(drawing);
    if (!drawing->instance) return;
    ddShapeInstance_getUpdateList2(drawing->instance.get(), list, ddMatrix_multiply(parentMatrix, drawing->matrix));
    drawing->bounds = ddShapeInstance_getBounds(drawing->instance.get());
}

void ddDynamicShape_drawInImage(ddDynamicShape* drawing, const DrawTarget& target, const _ddMatrix& parentMatrix,
                                const _ddCXform& parentCXform) {
    if (!drawing->instance || !ddUpdateList_intersectsRect(target.dirty, drawing->bounds)) return;
    DrawShapeInstance(drawing->instance.get(), parentMatrix, parentCXform, target.render);
}

}  // namespace

void ddDynamicShape_close1(ddDynamicShape* drawing) {
    // With a fill open, a path from (0,0) to (10,0) and (10,10) gets a line back to (0,0). If the
    // pen is already at (0,0), nothing is added.
    if (drawing->openFills == 0 || drawing->pen == drawing->start) return;
    ddDynamicShape_lineTo(drawing, drawing->start.x, drawing->start.y);
}

void ddDynamicShape_close(ddDynamicShape* drawing) {
    ddDynamicShape_close1(drawing);
    if (drawing->openFills > 0) --drawing->openFills;
}

void ddDynamicShape_build(ddDynamicShape* drawing) {
    // Must come first: the closing line goes through beginChange, which would discard a newer
    // instance and set `changed` again. A fill still open at an update pass therefore ends there.
    // The shape must not be null, which holds whenever `changed` is set.
    ddDynamicShape_close(drawing);
    ddShape_dropSkiaShape(drawing->shape.get());
    drawing->instance = dd_newShapeInstance(drawing->shape.get());
    drawing->changed = false;
}

void ddDynamicShape::getUpdateList(ddUpdateList* list, const _ddMatrix& parentMatrix) {
    ddDynamicShape_getUpdateList(this, list, parentMatrix);
}

void ddDynamicShape::drawInImage(const DrawTarget& target, const _ddMatrix& parentMatrix,
                                 const _ddCXform& parentCXform) {
    ddDynamicShape_drawInImage(this, target, parentMatrix, parentCXform);
}

DrawableHolder<ddDynamicShape> dd_newDynamicShape() {
    auto drawing = makeDrawable<ddDynamicShape>();
    drawing->shape = dd_newShape();
    return drawing;
}

void ddDynamicShape_lineStyle(ddDynamicShape* drawing, int thickness, int rgb, int alpha) {
    if (_ddShape* shape = beginChange(drawing)) {
        // Multiplied in 64 bits and then clamped, so a huge thickness becomes the largest int32
        // instead of overflowing.
        ddShape_setLine(shape, clampToInt32(int64_t{thickness} * kTwipsPerPixel), colorOf(rgb, alpha));
    }
}

void ddDynamicShape_moveTo(ddDynamicShape* drawing, int x, int y) {
    // Uses the old start and pen, so it must run before both are overwritten. The fill stays open,
    // which lets one fill hold several outlines.
    ddDynamicShape_close1(drawing);
    if (_ddShape* shape = beginChange(drawing)) ddShape_moveTo(shape, pixelsToFixed(x), pixelsToFixed(y));
    drawing->start = drawing->pen = {x, y};
}

void ddDynamicShape_lineTo(ddDynamicShape* drawing, int x, int y) {
    if (_ddShape* shape = beginChange(drawing)) ddShape_lineTo(shape, pixelsToFixed(x), pixelsToFixed(y));
    drawing->pen = {x, y};
}

void ddDynamicShape_curveTo(ddDynamicShape* drawing, int controlX, int controlY, int x, int y) {
    if (_ddShape* shape = beginChange(drawing)) {
        ddShape_curveTo(shape, pixelsToFixed(controlX), pixelsToFixed(controlY), pixelsToFixed(x), pixelsToFixed(y));
    }
    // Only the end point counts for closing; the control point is not kept.
    drawing->pen = {x, y};
}

void ddDynamicShape_beginFill(ddDynamicShape* drawing, int rgb, int alpha) {
    beginFill(drawing, dd_newSolidFill(colorOf(rgb, alpha)));
}

void ddDynamicShape_beginLinearGradientFill(ddDynamicShape* drawing, GradientPtr gradient, const _ddMatrix& matrix) {
    beginFill(drawing, dd_newLinearGradientFill(std::move(gradient), matrix));
}

void ddDynamicShape_beginRadialGradientFill(ddDynamicShape* drawing, GradientPtr gradient, const _ddMatrix& matrix) {
    beginFill(drawing, dd_newRadialGradientFill(std::move(gradient), matrix));
}

void ddDynamicShape_endFill(ddDynamicShape* drawing) { ddDynamicShape_close(drawing); }

void ddDynamicShape_clear(ddDynamicShape* drawing) {
    // The bounds are deliberately left as they are: with no instance, the next update pass uses
    // them to repaint the area that was drawn.
    drawing->instance.reset();
    drawing->shape.reset();
    // There is no shape left to build from, so the update pass must not try.
    drawing->changed = false;
    drawing->start = drawing->pen = {};
    drawing->openFills = 0;
}
