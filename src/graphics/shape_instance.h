// A shape placed for drawing. `bounds` always covers what the shape paints under `lastMatrix`, and the renderer paints
// under `lastMatrix` for as long as the matrix that it is given counts as unchanged.
#pragma once

#include <vector>

#include "foundation/holders.h"
#include "graphics/edge_list.h"
#include "graphics/shape.h"
#include "graphics/update_list.h"

struct _ddShapeInstance {
    /// May be null. It must outlive the instance's last use.
    _ddShape* shape = nullptr;
    /// In device space.
    _ddRect bounds;
    _ddMatrix lastMatrix = ddEmptyMatrix;

    int fillCount = 0;
    /// Empty for as long as the shape's own fills serve; ddShapeInstance_getFill makes the copies.
    std::vector<_ddFillInstance> fills;

    /// Made by the first hit test or ddShapeInstance_updateVertexList, with the matrix that it is really mapped by.
    EdgeListPtr edgeList;
    _ddMatrix edgeMatrix = ddEmptyMatrix;

    /// The fill paths in device space; made by the first draw.
    SkiaShapePtr skiaCache;
};

void dd_destroyShapeInstance(_ddShapeInstance* instance);
using ShapeInstancePtr = Owned<_ddShapeInstance, dd_destroyShapeInstance>;
ShapeInstancePtr dd_newShapeInstance(_ddShape* shape);

/// Null for kNoFill and every other index outside the fills.
_ddFillInstance* ddShapeInstance_getFill(_ddShapeInstance* instance, int index);
inline _ddRect ddShapeInstance_getBounds(const _ddShapeInstance* instance) { return instance->bounds; }

/// Makes the first fill a solid one, which a glyph's shape names but does not have.
void ddShapeInstance_setGlyphColor(_ddShapeInstance* instance, uint32_t color);
void ddShapeInstance_updateFillMatrices(_ddShapeInstance* instance, const _ddMatrix& m);

/// Places the instance under `m` and adds where it was and where it is to `list`, which may be null. Does nothing
/// when it lies under that very matrix already.
void ddShapeInstance_place(_ddShapeInstance* instance, ddUpdateList* list, const _ddMatrix& m);

/// The update pass of shapes, static text and drawings: places the instance when its matrix changed.
inline void ddShapeInstance_getUpdateList2(_ddShapeInstance* instance, ddUpdateList* list, const _ddMatrix& m) {
    if (!ddMatrix_isUnchanged(instance->lastMatrix, m)) ddShapeInstance_place(instance, list, m);
}

/// The update pass of morphs, whose bounds come from their edges. `oldBounds` is where the drawable was last shown,
/// perhaps by another instance. `list` may be null.
void ddShapeInstance_getUpdateList(_ddShapeInstance* instance, ddUpdateList* list, const _ddMatrix& m,
                                   const _ddRect& oldBounds);

/// Brings the edges, the fill matrices and the bounds to `m`, and answers whether the matrix changed. With `skipMove`
/// a mere move is reported but not carried out.
bool ddShapeInstance_updateVertexList(_ddShapeInstance* instance, const _ddMatrix& m, bool skipMove);

/// Whether the point, which `m` maps to device space, lies in a fill of the instance where it was last placed, and in
/// one of `mask` if there is a mask.
bool ddShapeInstance_hitTest(const _ddMatrix& m, _ddShapeInstance* instance, int32_t x, int32_t y,
                             _ddShapeInstance* mask);
