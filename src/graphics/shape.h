// Shape definitions: an outline as a list of records, and the fills that it names. Points are absolute, in 1/1024
// pixel; line widths are twips.
#pragma once

#include <vector>

#include "foundation/holders.h"
#include "graphics/fill.h"
#include "graphics/matrix.h"
#include "graphics/rect.h"

class SkiaShape;

void destroySkiaShape(SkiaShape* shape);
using SkiaShapePtr = Owned<SkiaShape, destroySkiaShape>;

enum class ShapeRecordType {
    End = 0,
    /// x, y, x, y.
    Move = 1,
    /// The index of the fill on that side of the following edges. One outside the shape's fills means none.
    LeftFill = 2,
    RightFill = 3,
    /// Width and colour of the following edges, then the end width and end colour of a morph. Width 0 is no line.
    LineStyle = 4,
    /// Starts afresh at the origin, without fills or line.
    NewStyles = 5,
    /// x, y, and the midpoint as control x, control y, so that a morph can blend it with a curve.
    Line = 8,
    /// Anchor x, anchor y, control x, control y.
    Curve = 9,
};

inline constexpr int32_t kNoFill = -1;

struct _ddShapeRecord {
    ShapeRecordType type = ShapeRecordType::End;
    int32_t values[4] = {};
};

struct _ddShape {
    /// The box of the points that lie on lines of one width.
    struct LineBox {
        _ddRect box;
        int32_t halfWidth = 0;
    };

    std::vector<_ddFill> fills;
    std::vector<_ddShapeRecord> records;

    /// What the movie declares, widened by every point added since.
    _ddRect bounds;
    /// Runs through the points that reach furthest, counting their lines; these are the half widths of those lines.
    _ddRect extremeBounds;
    int32_t halfWidthXMin = 0;
    int32_t halfWidthXMax = 0;
    int32_t halfWidthYMin = 0;
    int32_t halfWidthYMax = 0;
    /// Holds every point of the outline, whichever way a matrix turns it.
    std::vector<LineBox> lineBoxes;

    /// The pen.
    int32_t lineWidth = 0;
    int32_t lastX = 0;
    int32_t lastY = 0;
    bool hasCurve = false;

    /// What the renderer makes of the records at their first use: to paint, and to clip by.
    SkiaShapePtr skiaShape;
    SkiaShapePtr maskShape;
};

void dd_destroyShape(_ddShape* shape);
using ShapePtr = Owned<_ddShape, dd_destroyShape>;
ShapePtr dd_newShape();

/// A working copy for a morph: fills, records and `bounds`. Its instances take their bounds from their edges.
ShapePtr dd_newShape_copy(const _ddShape* shape);

/// To be called after changing a shape that has been drawn. Its instances must be made anew as well.
void ddShape_dropSkiaShape(_ddShape* shape);

inline _ddRect ddShape_getBounds(const _ddShape* shape) { return shape->bounds; }
inline void ddShape_setBounds(_ddShape* shape, const _ddRect& bounds) { shape->bounds = bounds; }

/// The box of everything that the outline paints under `m`, lines included.
_ddRect ddShape_getDrawnBounds(const _ddShape* shape, const _ddMatrix& m);

/// Makes room for `count` more fills.
void ddShape_AllocFills(_ddShape* shape, int count);
/// Answers the fill's index.
int ddShape_addFill(_ddShape* shape, _ddFill fill);
inline int ddShape_getNFills(const _ddShape* shape) { return static_cast<int>(shape->fills.size()); }

/// A new end record after the others; valid until the next one is added.
_ddShapeRecord* ddShape_addRecord(_ddShape* shape);

/// `n` counts from 1 within the style set whose first fill is at `base`; 0 is no fill.
void ddShape_setLeftFill(_ddShape* shape, int base, int n);
void ddShape_setRightFill(_ddShape* shape, int base, int n);
void ddShape_setLine(_ddShape* shape, int32_t width, uint32_t color, int32_t endWidth = 0, uint32_t endColor = 0);
void ddShape_newPath(_ddShape* shape);
void ddShape_moveTo(_ddShape* shape, int32_t x, int32_t y);
/// (dx, dy) is the edge's own extent. It places the midpoint, which only morphs use.
void ddShape_lineTo(_ddShape* shape, int32_t x, int32_t y, int32_t dx = 0, int32_t dy = 0);
void ddShape_curveTo(_ddShape* shape, int32_t controlX, int32_t controlY, int32_t anchorX, int32_t anchorY);
/// Appends an end record, unless the last one is.
void ddShape_end(_ddShape* shape);

void ddShape_containPointToLineBound(_ddShape* shape, int32_t x, int32_t y, int32_t halfWidth);

/// Half of a line's width, from twips to 1/1024 pixel.
int32_t halfLineWidth(int32_t twips);
/// How far a line of that half width reaches from its middle under `m`.
int32_t lineReach(int32_t halfWidth, const _ddMatrix& m);
