/*
 * Draws a placed shape either as paint or as a mask outline, depending on whether the context is
 * submitting a mask. Both ways start from a master that the shape keeps for that purpose, and use
 * the instance's last matrix while the given one counts as unchanged.
 */
#include "graphics/shape_drawing.h"

#include "graphics/skia_shape_builder.h"

namespace {

/// A change too small to make the instance dirty must not show where something else happens to be redrawn.
const _ddMatrix& drawnMatrix(const _ddShapeInstance* instance, const _ddMatrix& m) {
    return ddMatrix_isUnchanged(instance->lastMatrix, m) ? instance->lastMatrix : m;
}

// The instance's shape must not be null. The first instance drawn builds the master for all
// instances of the shape, and it stays until ddShape_dropSkiaShape.
SkiaShape& masterOf(const _ddShapeInstance* instance, bool maskOnly) {
    SkiaShapePtr& master = maskOnly ? instance->shape->maskShape : instance->shape->skiaShape;
    if (!master) master = SkiaShapeBuilder::BuildSkiaShape(instance, maskOnly);
    return *master;
}

}  // namespace

void DrawShapeInstance(_ddShapeInstance* instance, const _ddMatrix& m, const _ddCXform& cx, _ddRender* render) {
    if (render->submittingMask) return DrawMaskShape(instance, m, render);
    DrawShapeInstanceWithOutMask(instance, m, cx, render);
}

void DrawTextShapeInstance(_ddShapeInstance* instance, const _ddMatrix& m, const _ddCXform& cx, _ddRender* render) {
    if (render->canvas && instance->shape && !render->submittingMask) {
        // The master is shared, so this glyph's own fills must go into it right before the draw,
        // or the colours of another glyph could show.
        SkiaShapeBuilder::BuildTextShaderAndMat(masterOf(instance, false).getShaderAndMat(), instance->fills);
    }
    DrawShapeInstance(instance, m, cx, render);
}

void DrawShapeInstanceWithOutMask(_ddShapeInstance* instance, const _ddMatrix& m, const _ddCXform& cx,
                                  _ddRender* render) {
    if (!render->canvas || !instance->shape) return;
    if (!instance->skiaCache) instance->skiaCache.reset(new SkiaShape);
    instance->skiaCache->UpdateAndDrawSkShape(masterOf(instance, false), render, cx, drawnMatrix(instance, m));
}

void DrawMaskShape(_ddShapeInstance* instance, const _ddMatrix& m, _ddRender* render) {
    if (!render->canvas || !instance->shape) return;
    SkPath& outline = render->scratchPath;
    masterOf(instance, true).BuildMask(&outline);
    outline.transform(ddMatrixToSkMatrix(drawnMatrix(instance, m)));
    ddRender_addMaskOutline(render, outline);
}
