/*
 * Measures single characters of the device font, rasterises them into coverage buffers, and tracks
 * where each one stands on screen. A cell has to be measured before it is rasterised, because the
 * buffer takes its size and baseline from the cell. Drawing to a canvas bypasses that buffer and
 * uses the cell's rectangle, which moves with the matrix.
 */
#include "player/text/device_font.h"

#include <cmath>

#include "foundation/limits.h"
#include "graphics/render.h"
#include "graphics/skia_adapter.h"
#include "graphics/update_list.h"
#include "skia/sk_bitmap.h"
#include "skia/sk_typeface.h"

namespace {

int wholePixelsAbove(float length) { return saturate<int>(std::ceil(length)); }

}  // namespace

void useDeviceFont(SkPaint* paint) {
    paint->setTypeface(SkTypeface::CreateFromName(nullptr, SkTypeface::Style::kNormal));
    paint->setAntiAlias(true);
    paint->setStyle(SkPaint::Style::kFill);
}

void ddFontInit(CFont* font) {
    ddFontDestroy(font);
    font->paint.setFlags(SkPaint::kDevKernTextFlag);
    font->paint.setColor(0xFFFF0000);
    useDeviceFont(&font->paint);
}

void ddFontDestroy(CFont* font) { *font = {}; }

void CFont::GetCharacterSize(char16_t code, float size, _ddFontLattice* cell) {
    paint.setTextSize(size > 0 ? size : 1);
    const SkPaint::FontMetrics metrics = paint.getFontMetrics();
    // Ascent is negative, as it is measured upwards from the baseline: -9.5 with a descent of 2.2
    // gives 11.7, so 12 rows.
    cell->height = wholePixelsAbove(metrics.descent - metrics.ascent);
    cell->width = wholePixelsAbove(paint.measureText({&code, 1}));
    cell->ascent = metrics.ascent;
}

void CFont::GetCharacterData(char16_t code, float size, const _ddFontLattice* cell) {
    paint.setTextSize(size > 0 ? size : 0.1F);
    width = cell->width;
    height = cell->height;
    buffer.clear();
    // Multiplied in 64 bits, since the product of two large int sides could overflow before the
    // limit is checked. On the early return the buffer stays empty, though width and height are
    // set.
    const int64_t bytes = int64_t{width} * height;
    SkBitmap bitmap;
    if (bytes > int64_t{limits::kImageBytes} || !bitmap.setConfig(SkBitmap::Config::kA8, width, height)) return;
    buffer.resize(static_cast<size_t>(bytes));
    bitmap.setPixels(buffer.data());
    Skia_drawText(&bitmap, {&code, 1}, 0, -cell->ascent, paint);
}

_ddFontLattice dd_newFontLattice(CFont* font, float textSize, char16_t code) {
    _ddFontLattice cell{.code = code};
    if (code != u'\r') font->GetCharacterSize(code, textSize, &cell);
    cell.rect = dd_makePixelRect(0, 0, cell.width, cell.height);
    return cell;
}

bool ddFontLattice_updateLattice(_ddFontLattice* cell, const _ddMatrix& matrix) {
    if (ddMatrix_isUnchanged(cell->matrix, matrix)) return false;
    // Only the change in translation moves the rectangle, so the old matrix must be read before it
    // is replaced: tx going from 100 to 140 shifts it by 40.
    cell->rect = ddRect_displace(cell->rect, clampCoordinate(int64_t{matrix.tx} - cell->matrix.tx),
                                 clampCoordinate(int64_t{matrix.ty} - cell->matrix.ty));
    cell->matrix = matrix;
    return true;
}

void ddFontLattice_getUpdateList(_ddFontLattice* cell, ddUpdateList* list, const _ddMatrix& matrix) {
    // Saved first, because the update overwrites it and both places need repainting. Without a
    // list the cell still moves.
    const _ddRect old = cell->rect;
    if (!ddFontLattice_updateLattice(cell, matrix) || !list) return;
    ddUpdateList_includeRect(list, old);
    ddUpdateList_includeRect(list, cell->rect);
}

void ddFontLattice_drawInImage(const _ddFontLattice* cell, const _ddRect& clip, int yShift, _ddRender* render) {
    const _ddRect shown = ddRect_displace(cell->rect, 0, -yShift);
    if (cell->width == 0 || ddRect_isEmpty(ddRect_intersectRect(shown, clip))) return;
    // Text is placed by its baseline: a top of 20 and an ascent of -9.5 give 29.5.
    SkCanvas_drawText(render->canvas, {&cell->code, 1}, fixedToFloat(shown.xmin),
                      fixedToFloat(shown.ymin) - cell->ascent, render->paint);
}
