/*
 * Builds fills, blends and re-colours them, and prepares the instances that placed shapes paint
 * with. The type decides which members count: a solid fill has its colours, while the others have
 * a matrix and a gradient or bitmap. Plain copies share their gradient, so a fill that is to
 * change alone must come from ddFill_copy.
 */
#include "graphics/fill.h"

namespace {

_ddFill gradientFill(FillType type, GradientPtr gradient, const _ddMatrix& matrix) {
    _ddFill fill;
    // The gradient is tested before it is moved away on the next line; a null one turns the type
    // into None.
    fill.type = gradient ? type : FillType::None;
    fill.gradient = std::move(gradient);
    fill.matrix = matrix;
    return fill;
}

_ddFill bitmapFill(FillType type, const BitmapSource* bitmap, const _ddMatrix& matrix) {
    _ddFill fill;
    fill.type = type;
    fill.bitmap = bitmap;
    fill.matrix = matrix;
    return fill;
}

// Resets the memo along with the colour; otherwise the old colour's memo could still match a
// transform and be painted.
void setColor(_ddFill* fill, uint32_t color) {
    fill->color = fill->cachedColor = color;
    fill->cachedCXform = ddEmptyCXform;
}

bool hasMatrix(const _ddFill& fill) { return fill.type != FillType::None && fill.type != FillType::Solid; }

}  // namespace

_ddFill dd_newSolidFill(uint32_t color) {
    _ddFill fill;
    fill.type = FillType::Solid;
    fill.keyColor = color;
    setColor(&fill, color);
    return fill;
}

_ddFill dd_newRadialGradientFill(GradientPtr gradient, const _ddMatrix& matrix) {
    return gradientFill(FillType::RadialGradient, std::move(gradient), matrix);
}

_ddFill dd_newLinearGradientFill(GradientPtr gradient, const _ddMatrix& matrix) {
    return gradientFill(FillType::LinearGradient, std::move(gradient), matrix);
}

_ddFill dd_newClippedBitmapFill(const BitmapSource* bitmap, const _ddMatrix& matrix) {
    return bitmapFill(FillType::ClippedBitmap, bitmap, matrix);
}

_ddFill dd_newTiledBitmapFill(const BitmapSource* bitmap, const _ddMatrix& matrix) {
    return bitmapFill(FillType::TiledBitmap, bitmap, matrix);
}

_ddFill ddFill_copy(const _ddFill& fill) {
    _ddFill copy = fill;
    if (fill.gradient) copy.gradient = dd_newGradient_copy(fill.gradient.get());
    return copy;
}

void ddFill_interpolate(_ddFill* out, const _ddFill* start, const _ddFill* end, uint32_t ratio) {
    // Once the types are equal, a gradient in out means that start and end have one too.
    if (start->type != end->type || out->type != start->type) return;
    if (out->type == FillType::Solid) setColor(out, ddColor_interpolate(start->color, end->color, ratio));
    if (out->gradient) ddGradient_interpolate(out->gradient.get(), start->gradient.get(), end->gradient.get(), ratio);
    if (hasMatrix(*out)) out->matrix = ddMatrix_interpolate(start->matrix, end->matrix, ratio);
}

void ddFill_ThemeChange(_ddFill* fill, const ThemeColors& theme) {
    if (fill->type == FillType::Solid) setColor(fill, theme.lookUp(fill->keyColor).value_or(fill->color));
    if (!fill->gradient) return;
    for (ddGradientEntry& entry : fill->gradient->entries) {
        entry.color = theme.lookUp(entry.keyColor).value_or(entry.color);
    }
}

_ddFillInstance dd_newFillInstance(const _ddFill* fill) {
    _ddFillInstance instance;
    instance.fill = *fill;
    // Starting at the width and ending at -1 makes the span empty: [480, -1) on a stage 480 pixels
    // wide.
    instance.width = instance.spanStart = gCurrentStage ? gCurrentStage->width : 0;
    return instance;
}

void ddFillInstance_updateMatrix(_ddFillInstance* instance, const _ddMatrix& m) {
    // The fill's matrix leads into the shape and m from there to the device, so the inverse of
    // their product leads from a device pixel back to the fill.
    if (hasMatrix(instance->fill)) instance->matrix = ddMatrix_invert(ddMatrix_multiply(m, instance->fill.matrix));
}

bool ddFill_GetImage(const _ddFillInstance* instance, const ddImage** image, const _ddCXform& cx) {
    const BitmapSource* node = instance->fill.bitmap;
    *image = node ? node->image.get() : nullptr;
    while (node && node->cxform != cx) node = node->next.get();
    // On a miss *image keeps the first node's image, or null when there is no bitmap.
    if (!node || !node->image) return false;
    *image = node->image.get();
    return true;
}
