// The platform's default typeface, as text fields use it: each UTF-16 code unit becomes a cell of whole pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/matrix.h"
#include "graphics/rect.h"
#include "skia/sk_paint.h"

struct _ddRender;
struct ddUpdateList;

struct _ddFontLattice {
    /// In whole pixels, rounded up.
    int height = 0;
    int width = 0;
    /// In pixels; negative.
    float ascent = 0;
    char16_t code = 0;
    /// On the stage.
    _ddRect rect = ddInvalidRect;
    /// The placement of the last update pass.
    _ddMatrix matrix = ddEmptyMatrix;
};

/// One a player: it measures the cells of all its text fields.
struct CFont {
    /// Fills in the cell's size and ascent.
    void GetCharacterSize(char16_t code, float size, _ddFontLattice* cell);
    /// Rasterises a measured cell into `buffer`, a byte of coverage a pixel. The buffer stays empty for a cell that is
    /// empty or too large for an image.
    void GetCharacterData(char16_t code, float size, const _ddFontLattice* cell);

    SkPaint paint;
    std::vector<uint8_t> buffer;
    int width = 0;
    int height = 0;
};

void ddFontInit(CFont* font);
void ddFontDestroy(CFont* font);

/// Sets a paint up for UTF-16 text in the default typeface.
void useDeviceFont(SkPaint* paint);

/// A measured cell at the origin.
_ddFontLattice dd_newFontLattice(CFont* font, float textSize, char16_t code);
/// A cell is a plain value; this empties it.
inline void dd_destroyFontLattice(_ddFontLattice* cell) { *cell = {}; }

/// Moves the cell by the change in the matrix's translation. False when the matrix is the one that it has.
bool ddFontLattice_updateLattice(_ddFontLattice* cell, const _ddMatrix& matrix);
/// The same, and a moved cell adds its old and new rectangles to the list, if one is given.
void ddFontLattice_getUpdateList(_ddFontLattice* cell, ddUpdateList* list, const _ddMatrix& matrix);

inline int ddFontLattice_getGlyphAdvance(const _ddFontLattice* cell) { return ddRect_getWidth(cell->rect); }

/// Draws the cell `yShift` higher with the render context's paint, unless it then misses `clip`.
void ddFontLattice_drawInImage(const _ddFontLattice* cell, const _ddRect& clip, int yShift, _ddRender* render);
