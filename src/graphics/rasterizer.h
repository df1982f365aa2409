// A software rasterizer for edge lists, by exact area; frames are not drawn with it. Rows go from top to bottom, with
// ddEdgeList_reset before the next pass, and columns run from xmin up to but without xmax. An instance is prepared
// with ddShapeInstance_updateVertexList.
#pragma once

#include <span>

#include "graphics/edge_list.h"
#include "graphics/fill.h"

/// The coverage of a whole pixel. Its top eight bits are an alpha.
inline constexpr int32_t kFullCoverage = 0xFFFFF;
inline constexpr int kCoverageShift = 12;

/// A mask buffer has one byte a pixel, in rows of this many.
inline constexpr int kMaskBufferWidth = 1024;

/// Adds the span of a fill, by its coverage, to a row of colours.
using RasterMethod = void (*)(std::span<uint32_t> colors, _ddFillInstance* fill, int row, const _ddCXform& cx);

void solidRaster(std::span<uint32_t> colors, _ddFillInstance* fill, int row, const _ddCXform& cx);
void linearGradientRaster(std::span<uint32_t> colors, _ddFillInstance* fill, int row, const _ddCXform& cx);
void radialGradientRaster(std::span<uint32_t> colors, _ddFillInstance* fill, int row, const _ddCXform& cx);
void clippedBitmapRaster(std::span<uint32_t> colors, _ddFillInstance* fill, int row, const _ddCXform& cx);
void tiledBitmapRaster(std::span<uint32_t> colors, _ddFillInstance* fill, int row, const _ddCXform& cx);

/// Null for a null fill and for one that paints nothing.
RasterMethod ddFillInstance_getRasterMethod(const _ddFillInstance* fill);

void ddEdgeList_reset(ddEdgeList* list);

/// Moves the edges between two passes, and resets the list. Edges hold nothing that is derived from their place, so
/// the two names do the same.
void ddEdgeList_displace_initxy(ddEdgeList* list, int32_t dx, int32_t dy, _ddRect* instanceBounds);
inline constexpr auto& ddEdgeList_displace2 = ddEdgeList_displace_initxy;

/// Makes the edges that cross the row the active ones.
void ddEdgeList_advanceToScanline(ddEdgeSet* set, int row);

/// Notes, in the fills on both sides of the edge, by how much their coverage changes from each pixel to the next.
/// A fill that is new to the row joins `list->crossed`.
void ddEdge_render(const ddEdge* edge, ddEdgeList* list, int xmin, int xmax, int row);

/// Sums those changes up into coverage, which fills the pixels between the edges.
void doFill(_ddFillInstance* fill);

/// Paints one row of all fills. `maskRow` scales their coverage unless it is empty. `rowBuffer` holds a 0 for every
/// column, before and afterwards.
void ddEdgeList_renderScanline(ddEdgeList* list, int row, int xmin, int xmax, ddImage* image, const _ddCXform& cx,
                               std::span<const uint8_t> maskRow, std::span<uint32_t> rowBuffer);

/// Adds one row of all fills to a mask buffer; with an outer mask, an 8-bit image, only where that is not 0.
void ddEdgeList_renderMaskBuffer(ddEdgeList* list, int row, int xmin, int xmax, std::span<uint8_t> mask,
                                 const ddImage* outerMask);

/// Adds the row of `maskList` to the mask buffer, and paints the row of `list` through it.
void ddEdgeList_renderMaskedScanline(ddEdgeList* list, ddEdgeList* maskList, int row, int xmin, int xmax,
                                     ddImage* image, const _ddCXform& cx, std::span<uint8_t> mask,
                                     std::span<uint32_t> rowBuffer);

/// Draws the edges that have a line, one pixel wide, inside `clip` and the current stage. `mask` may be empty.
void ddEdgeList_strokeEdges(const ddEdgeList* list, ddImage* image, const _ddCXform& cx, const _ddRect& clip,
                            std::span<const uint8_t> mask);

/// The colour if there is no mask, or if pixel (x, y) lies in `area` and is wholly inside the mask; else 0.
uint32_t ddEdge_getMaskedCorlor(uint32_t color, int x, int y, const _ddRect& area, std::span<const uint8_t> mask);
