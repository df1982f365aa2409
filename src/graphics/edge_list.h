// A shape instance's outline as straight edges in device space, each with the fills on its two sides: what hit tests
// and the scanline rasterizer work from. Moves and mirrors are exact, so any number of them leaves no error behind.
#pragma once

#include <vector>

#include "foundation/holders.h"
#include "graphics/matrix.h"
#include "graphics/rect.h"

struct _ddShapeInstance;

struct ddEdge {
    /// y0 < y1: a level edge is stored one unit high.
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t dxdy = 0;
    /// The fill toward smaller x and the one toward greater x, or kNoFill.
    int32_t fillA = 0;
    int32_t fillB = 0;
    uint32_t lineColor = 0;
    bool stroked = false;
    /// The outline runs from (x1, y1) to (x0, y0).
    bool swapped = false;
    /// Crosses no row, and so bounds no area.
    bool level = false;
};

/// The edges of one style set.
struct ddEdgeSet {
    /// By y0, then x0, then dxdy.
    std::vector<ddEdge> edges;
    /// Covers the lines and the true curves too.
    _ddRect bounds;
    /// Whether the first edge that has a fill has it in `fillA`.
    bool filledInSlotA = false;

    /// The scanline rasterizer's place: the next edge to reach a row, and the edges on the current one.
    size_t scanPosition = 0;
    std::vector<const ddEdge*> active;
};

struct ddEdgeList {
    /// Whose fills the edges name.
    _ddShapeInstance* instance = nullptr;
    /// From bottom to top; never empty.
    std::vector<ddEdgeSet> sets;
    /// The fills that a hit test's ray or the rasterizer's row has crossed; kept for its memory.
    std::vector<int32_t> crossed;
};

void dd_destroyEdgeList(ddEdgeList* list);
using EdgeListPtr = Owned<ddEdgeList, dd_destroyEdgeList>;

/// Also sets the instance's bounds. The list must not outlive the instance.
EdgeListPtr dd_newEdgeList(_ddShapeInstance* instance, const _ddMatrix& m);

_ddRect ddEdgeList_getBounds(const ddEdgeList* list);

/// Appends a style set.
void ddEdgeList_closePath(ddEdgeList* list, ddEdgeSet set);
/// Sorts the edges and rewinds the scan.
void ddEdgeList_order(ddEdgeSet* set);
/// The same, and finds the orientation again.
void ddEdgeList_adjustClosePath(ddEdgeSet* set);

// These change the edges in place, and `instanceBounds` with them.

void ddEdgeList_displace(ddEdgeList* list, int32_t dx, int32_t dy, _ddRect* instanceBounds);
void ddEdgeList_XTurn(ddEdgeList* list, const _ddMatrix* old, const _ddMatrix* now, _ddRect* instanceBounds);
void ddEdgeList_YTurn(ddEdgeList* list, const _ddMatrix* old, const _ddMatrix* now, _ddRect* instanceBounds);
void ddEdgeList_XYTurn(ddEdgeList* list, const _ddMatrix* old, const _ddMatrix* now, _ddRect* instanceBounds);
void ddEdgeList_adjustPos(ddEdgeList* list, int32_t dx);
void ddEdgeList_recalcCoordinate(ddEdgeList* list, const _ddMatrix& transform);

/// Whether the first style set is an upright rectangle.
bool ddEdgeList_IsRect(const ddEdgeList* list);

/// Whether the point, which `m` maps to device space, lies in a fill.
bool ddEdgeList_hitTest(const _ddMatrix& m, ddEdgeList* list, int32_t x, int32_t y);
