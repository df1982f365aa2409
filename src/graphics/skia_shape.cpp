/*
 * Paints a master shape through a cache of its fill paths in device space. The cache compares the
 * matrix with the one it last used, maps the paths again if needed, and then walks the master's
 * style sets, painting fills before lines. Fills share the render's paint, which is set up before
 * the first and reset after the last. Lines are mapped on every draw, through the render's scratch
 * path.
 */
#include "graphics/skia_shape.h"

namespace {

/// `fade` is the alpha that the colour transform gave the paint.
void drawFill(_ddRender* render, const SkPath& path, const ShaderAndMat& source, uint8_t fade, const SkMatrix& full) {
    // Cleared paints and fills without a usable bitmap have neither shader nor colour, and stop
    // here.
    if (path.isEmpty() || (!source.shader && source.color == 0)) return;
    SkPaint& paint = render->paint;
    paint.setShader(source.shader);
    if (source.shader) {
        // The path is already in device space, so the shader has to follow: first into the shape,
        // then through `full`. Working on a copy keeps the master's matrix from gathering one
        // `full` per draw.
        SkMatrix local = source.matrix;
        local.postConcat(full);
        source.shader->setLocalMatrix(local);
        paint.setAlpha(fade);
    } else {
        paint.setColor(withAlpha(source.color, multiplyBytes(alphaOf(source.color), fade)));
    }
    SkCanvas_drawPath(render->canvas, path, paint);
}

void drawStrokes(_ddRender* render, std::span<const StrokeNode> strokes, const _ddCXform& cx, const SkMatrix& full) {
    if (strokes.empty()) return;
    const float factor = getStrokeWidthFactor(full);
    if (factor == 0) return;  // A width of 0 would be a hairline.

    // A paint of its own keeps the stroke style away from render->paint, which the fills of the
    // next style set still use.
    SkPaint paint;
    paint.setStyle(SkPaint::Style::kStroke);
    paint.setAntiAlias(true);
    paint.setStrokeCap(SkPaint::Cap::kRound);
    paint.setStrokeJoin(SkPaint::Join::kRound);
    for (auto stroke = strokes.rbegin(); stroke != strokes.rend(); ++stroke) {
        stroke->path.transform(full, &render->scratchPath);
        paint.setStrokeWidth(ComputeStrokeWidth(stroke->width, factor));
        // This paint has no colour filter, so the transform is applied to the colour itself.
        paint.setColor(ddCXform_apply(cx, stroke->color));
        SkCanvas_drawPath(render->canvas, render->scratchPath, paint);
    }
}

}  // namespace

void destroySkiaShape(SkiaShape* shape) { delete shape; }

SkiaShape::SkiaShape(int nfill) : paths_(std::max(nfill, 0)) {}

void SkiaShape::DestroyShaderAndMat() {
    // The entries stay, so a fill number remains a valid index.
    for (ShaderAndMat& paint : paints_) paint = {};
}

void SkiaShape::DestroyStroke() {
    paints_.clear();
    subShapes_.clear();
}

void SkiaShape::BuildMask(SkPath* mask) const {
    mask->reset();
    SkPath_setFillType(mask, SkPath::FillType::kWinding);
    // Under winding, overlapping outlines that run the same way round add up, where even-odd would
    // cut a hole.
    for (const SkPath& path : paths_) mask->addPath(path);
}

void SkiaShape::UpdateAndDrawSkShape(const SkiaShape& master, _ddRender* render, const _ddCXform& cx,
                                     const _ddMatrix& m) {
    const SkMatrix full = ddMatrixToSkMatrix(m);
    // The count also catches a new cache: it has 0 paths, so a master with 3 is mapped even if `m`
    // equals the initial matrix.
    if (m == matrix_ && paths_.size() == master.paths_.size()) return draw(master, render, cx, full);
    InitAndDraw(master, render, cx, full);
    matrix_ = m;
}

void SkiaShape::InitAndDraw(const SkiaShape& master, _ddRender* render, const _ddCXform& cx, const SkMatrix& full) {
    // Moving the cached points would cost as much as this, and would gather rounding errors.
    paths_.resize(master.paths_.size());
    for (size_t i = 0; i < paths_.size(); ++i) master.paths_[i].transform(full, &paths_[i]);
    draw(master, render, cx, full);
}

void SkiaShape::draw(const SkiaShape& master, _ddRender* render, const _ddCXform& cx, const SkMatrix& full) const {
    SkPaint& paint = render->paint;
    paint.setAntiAlias(true);
    paint.setFilterBitmap(true);
    SkiaApplyCxform(cx, &paint, render->filter);
    // Read now, because each fill overwrites the paint's alpha.
    const uint8_t fade = paint.getAlpha();
    for (const SubShape& subShape : master.subShapes_) {
        // One number indexes both lists, so a master built only for masking, which has no paints,
        // must not be drawn.
        for (const int fill : subShape.fills) drawFill(render, paths_[fill], master.paints_[fill], fade, full);
        drawStrokes(render, subShape.strokes, cx, full);
    }
    paint.reset();
}
