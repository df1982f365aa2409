/*
 * Turns edges into pixel coverage one row at a time, and paints that coverage or adds it to a
 * mask. For each edge set, scanRow picks the active edges, lets them write signed changes of area
 * into the fills on their two sides, has doFill sum these up, and hands each crossed fill to its
 * caller. The fills' coverage and spans and list->crossed are scratch shared by all these steps,
 * and are put back before the next row. A set's scan position only moves forward until
 * ddEdgeList_reset, so rows must not go back up within a pass. Stroking bypasses all this and
 * walks the edges directly.
 */
#include "graphics/rasterizer.h"

#include <algorithm>
#include <utility>

#include "graphics/shape_instance.h"

namespace {

/// The edge's x at a height, both in pixels.
double xAt(const ddEdge& edge, double y) {
    // Divides by the height of the edge. ddEdge_render has returned before this for an edge with
    // y0 == y1, as no part of it lies within a row.
    const double top = fixedToDouble(edge.y0), left = fixedToDouble(edge.x0);
    return left + (fixedToDouble(edge.x1) - left) * (y - top) / (fixedToDouble(edge.y1) - top);
}

/// The share of a column that lies to the right of a straight run from `left` to `right`.
double shareRightOf(double left, double right, int column) {
    // The integral of a ramp that climbs from 0 to 1 across one pixel; its difference over the run
    // gives the mean share. A run from 0 to 2 leaves 0.25 of column 0 and 0.75 of column 1 to its
    // right.
    const auto integral = [](double u) { return u <= 0 ? 0 : u < 1 ? u * u / 2 : u - 0.5; };
    const double far = column + 1;
    if (column >= right) return 1;
    // A run this narrow counts as vertical, which avoids dividing by a width of almost 0.
    if (right - left < 1.0 / kFixedOne) return std::clamp(far - left, 0.0, 1.0);
    return (integral(far - left) - integral(far - right)) / (right - left);
}

/// The fill of that index with [start, end) taken into its span; null for none.
_ddFillInstance* touch(ddEdgeList* list, int index, int start, int end) {
    _ddFillInstance* fill = ddShapeInstance_getFill(list->instance, index);
    if (!fill) return nullptr;
    // The flag lets an index join `crossed` once a row, however many edges touch the fill. spanEnd
    // needs no first value because scanRow leaves it at -1.
    if (!std::exchange(fill->touched, true)) {
        list->crossed.push_back(index);
        fill->spanStart = start;
    }
    fill->spanStart = std::min(fill->spanStart, start);
    fill->spanEnd = std::max(fill->spanEnd, end);
    // Growing appends zeros, which is what the sums of changes must start from.
    if (std::ssize(fill->coverage) < end) fill->coverage.resize(std::max(fill->width, end));
    return fill;
}

/// Hands `use` each fill of the set that the row crosses, in order and with its coverage.
void scanRow(ddEdgeList* list, ddEdgeSet& set, int row, int xmin, int xmax, const auto& use) {
    // Also guarantees xmin + 1 <= xmax, which the clamp in ddEdge_render needs. A row skipped here
    // does no harm to the active edges, as the next advance catches up.
    if (xmin >= xmax) return;
    list->crossed.clear();
    ddEdgeList_advanceToScanline(&set, row);
    for (const ddEdge* edge : set.active) ddEdge_render(edge, list, xmin, xmax, row);
    // Fills are used in order of index, whichever edge met them first; where colours compete for a
    // pixel, the higher index comes later and wins.
    std::sort(list->crossed.begin(), list->crossed.end());
    for (const int index : list->crossed) {
        _ddFillInstance* fill = ddShapeInstance_getFill(list->instance, index);
        doFill(fill);
        use(fill);
        // The next row adds its changes to this buffer, so the span must return to 0. It is
        // cleared before the span itself is emptied, which would lose its limits.
        std::fill(fill->coverage.begin() + fill->spanStart, fill->coverage.begin() + fill->spanEnd, 0);
        fill->spanStart = fill->width;
        fill->spanEnd = -1;
        fill->touched = false;
    }
}

void applyMaskRow(_ddFillInstance* fill, std::span<const uint8_t> maskRow) {
    for (int x = fill->spanStart; x < fill->spanEnd; ++x) {
        // A mask byte of 255 keeps the coverage whole, and columns beyond the mask row get none.
        // The product stays below 2^28, so it fits in 32 bits.
        fill->coverage[x] = x < std::ssize(maskRow) ? fill->coverage[x] * maskRow[x] / 255 : 0;
    }
}

template <class Byte>
std::span<Byte> rowOfMask(std::span<Byte> mask, int row) {
    // A row outside the buffer gives an empty span, which callers recognise by its size.
    if (row < 0 || row >= std::ssize(mask) / kMaskBufferWidth) return {};
    return mask.subspan(static_cast<size_t>(row) * kMaskBufferWidth, kMaskBufferWidth);
}

bool passes(const ddImage* outerMask, int x, int y) {
    if (!outerMask) return true;
    // An outer mask without pixels lets nothing through. Neither x nor y is negative here, because
    // ddEdgeList_renderMaskBuffer cuts the columns at 0 and scans none for a row outside its
    // buffer.
    return outerMask->pixels && x < outerMask->width && y < outerMask->height &&
           outerMask->pixels[y * outerMask->rowstride + x] != 0;
}

/// Steps through [first, end) along a line's longer axis u, and shares each step between the two nearest pixels
/// across it. Coordinates are pixels.
void stepLine(double u0, double v0, double u1, double v1, int first, int end, const auto& plot) {
    // As u is the longer axis, this is an edge without any length.
    if (u0 == u1) return;
    const double slope = (v1 - v0) / (u1 - u0);
    end = std::min(end, nearest(std::max(u0, u1)));
    // Both ends round to a pixel border and the last is left out, so lines that join end to end
    // along u do not plot the joint twice.
    for (int u = std::max(first, nearest(std::min(u0, u1))); u < end; ++u) {
        // Taken at the centre of the step and measured from pixel centres: a v of 3.25 gives pixel
        // 3 a share of 191 and pixel 4 one of 64.
        const double v = v0 + slope * (u + 0.5 - u0) - 0.5;
        const double before = std::floor(v);
        const int share = nearest((v - before) * 255);
        plot(u, saturate<int>(before), 255 - share);
        plot(u, saturate<int>(before + 1), share);
    }
}

void strokeEdge(const ddEdge& edge, ddImage* image, uint32_t color, const _ddRect& area,
                std::span<const uint8_t> mask) {
    const auto plot = [&](int x, int y, int share) {
        const _ddRect pixel = dd_makePixelRect(x, y, 1, 1);
        if (!ddRect_isContainRect(area, pixel)) return;
        const uint32_t shared = withAlpha(color, multiplyBytes(alphaOf(color), share));
        ddImage_blendRect(image, pixel, ddEdge_getMaskedCorlor(shared, x, y, area, mask));
    };
    const double x0 = fixedToDouble(edge.x0), y0 = fixedToDouble(edge.y0);
    // A level edge is drawn flat at y0, whatever its y1 holds. For the others y0 <= y1 is assumed,
    // so the height below needs no absolute value.
    const double x1 = fixedToDouble(edge.x1), y1 = edge.level ? y0 : fixedToDouble(edge.y1);
    if (std::abs(x1 - x0) >= y1 - y0) {
        stepLine(x0, y0, x1, y1, wholePixel(area.xmin), wholePixel(area.xmax), plot);
    } else {
        stepLine(y0, x0, y1, x1, wholePixel(area.ymin), wholePixel(area.ymax),
                 [&](int y, int x, int share) { plot(x, y, share); });
    }
}

}  // namespace

void ddEdgeList_reset(ddEdgeList* list) {
    for (ddEdgeSet& set : list->sets) {
        set.scanPosition = 0;
        // The active entries point into set.edges and belong to the old scan position, so both go
        // together.
        set.active.clear();
    }
}

void ddEdgeList_displace_initxy(ddEdgeList* list, int32_t dx, int32_t dy, _ddRect* instanceBounds) {
    ddEdgeList_displace(list, dx, dy, instanceBounds);
    ddEdgeList_reset(list);
}

void ddEdgeList_advanceToScanline(ddEdgeSet* set, int row) {
    const _ddRect band = dd_makePixelRect(0, row, 0, 1);
    // Stopping at the first edge that starts below the row relies on the edges being sorted by y0.
    for (; set->scanPosition < set->edges.size(); ++set->scanPosition) {
        const ddEdge& edge = set->edges[set->scanPosition];
        if (edge.y0 >= band.ymax) break;
        // An edge with the same fill on both sides would add and subtract equal amounts, so it is
        // left out.
        if (!edge.level && edge.fillA != edge.fillB) set->active.push_back(&edge);
    }
    // Done after the additions, so that an edge which began and ended within skipped rows is
    // dropped as well.
    std::erase_if(set->active, [&](const ddEdge* edge) { return edge->y1 <= band.ymin; });
}

void ddEdge_render(const ddEdge* edge, ddEdgeList* list, int xmin, int xmax, int row) {
    const double top = std::max<double>(fixedToDouble(edge->y0), row);
    const double bottom = std::min(fixedToDouble(edge->y1), row + 1.0);
    if (top >= bottom) return;
    // The braces matter: this form of minmax returns values, while the one with two arguments
    // would return references to temporaries that are already gone.
    const auto [left, right] = std::minmax({xAt(*edge, top), xAt(*edge, bottom)});
    // Whatever lies left of the columns counts in the first of them.
    const int start = std::clamp(saturate<int>(std::floor(left)), xmin, xmax);
    // One column past the run is included, since the change reaches its full amount only there.
    // The lower limit of xmin + 1 gives an edge left of the range one column to count in.
    const int end = std::clamp(saturate<int>(std::floor(right) + 2), xmin + 1, xmax);

    for (const auto& [index, sign] : {std::pair(edge->fillA, -1), std::pair(edge->fillB, 1)}) {
        _ddFillInstance* fill = touch(list, index, start, end);
        int32_t before = 0;
        for (int x = start; fill && x < end; ++x) {
            // Storing differences makes the total change the height of the edge within the row. A
            // vertical edge at 2.25 through the whole row adds 786432 in column 2 and 262144 in
            // column 3, together 2^20.
            const int32_t area = nearest((kFullCoverage + 1) * (bottom - top) * shareRightOf(left, right, x));
            fill->coverage[x] = wrappingAdd(fill->coverage[x], sign * (area - before));
            before = area;
        }
    }
}

void doFill(_ddFillInstance* fill) {
    // Folding the sum fills by the even-odd rule, whichever way round the outline runs.
    constexpr int32_t kTwice = 2 * (kFullCoverage + 1);
    int32_t sum = 0;
    for (int x = fill->spanStart; x < fill->spanEnd; ++x) {
        // kTwice is 2^21, so the mask acts as a modulo, for negative sums too. A sum of -2^20
        // wraps to 2^20 and gives full coverage; two overlapping layers, 2^21, wrap to 0.
        sum = wrappingAdd(sum, fill->coverage[x]) & (kTwice - 1);
        fill->coverage[x] = std::min({sum, kTwice - sum, kFullCoverage});
    }
}

void ddEdgeList_renderScanline(ddEdgeList* list, int row, int xmin, int xmax, ddImage* image, const _ddCXform& cx,
                               std::span<const uint8_t> maskRow, std::span<uint32_t> rowBuffer) {
    xmin = std::max(xmin, 0);
    xmax = std::min({xmax, ddImage_getWidth(image), static_cast<int>(rowBuffer.size())});
    for (ddEdgeSet& set : list->sets) {
        // Starting the wrong way round makes a set without any crossed fill end at the test below.
        int start = xmax, end = xmin;
        scanRow(list, set, row, xmin, xmax, [&](_ddFillInstance* fill) {
            if (!maskRow.empty()) applyMaskRow(fill, maskRow);
            if (const RasterMethod raster = ddFillInstance_getRasterMethod(fill)) raster(rowBuffer, fill, row, cx);
            start = std::min(start, fill->spanStart);
            end = std::max(end, fill->spanEnd);
        });
        if (start >= end) continue;
        // Each set is composited before the next is scanned, so fills of one set join in the row
        // buffer while later sets lie over earlier ones.
        ddImage_compositeTempBuffer(image, rowBuffer, row, start, end);
        std::fill(rowBuffer.begin() + start, rowBuffer.begin() + end, 0);
    }
}

void ddEdgeList_renderMaskBuffer(ddEdgeList* list, int row, int xmin, int xmax, std::span<uint8_t> mask,
                                 const ddImage* outerMask) {
    const std::span<uint8_t> maskRow = rowOfMask(mask, row);
    const auto add = [&](const _ddFillInstance* fill) {
        for (int x = fill->spanStart; x < fill->spanEnd; ++x) {
            if (!passes(outerMask, x, row)) continue;
            // Overlapping fills add up and stop at 255 instead of wrapping around.
            maskRow[x] = static_cast<uint8_t>(std::min(maskRow[x] + (fill->coverage[x] >> kCoverageShift), 255));
        }
    };
    for (ddEdgeSet& set : list->sets) {
        scanRow(list, set, row, std::max(xmin, 0), std::min(xmax, static_cast<int>(maskRow.size())), add);
    }
}

void ddEdgeList_renderMaskedScanline(ddEdgeList* list, ddEdgeList* maskList, int row, int xmin, int xmax,
                                     ddImage* image, const _ddCXform& cx, std::span<uint8_t> mask,
                                     std::span<uint32_t> rowBuffer) {
    const std::span<uint8_t> maskRow = rowOfMask(mask, row);
    // An empty row must not go further, because ddEdgeList_renderScanline would take it for no
    // mask and paint everything.
    if (maskRow.empty()) return;
    // This has to come first: maskRow is a view of the same bytes, and the painting below reads
    // what is added here.
    ddEdgeList_renderMaskBuffer(maskList, row, xmin, xmax, mask, nullptr);
    ddEdgeList_renderScanline(list, row, xmin, xmax, image, cx, maskRow, rowBuffer);
}

void ddEdgeList_strokeEdges(const ddEdgeList* list, ddImage* image, const _ddCXform& cx, const _ddRect& clip,
                            std::span<const uint8_t> mask) {
    _ddRect area = ddRect_intersectRect(clip, ddImage_getRect(image));
    if (gCurrentStage) area = ddRect_intersectRect(area, gCurrentStage->movieRect);
    for (const ddEdgeSet& set : list->sets) {
        if (!ddRect_intersectsRect(set.bounds, area)) continue;
        for (const ddEdge& edge : set.edges) {
            if (edge.stroked) strokeEdge(edge, image, ddCXform_apply(cx, edge.lineColor), area, mask);
        }
    }
}

uint32_t ddEdge_getMaskedCorlor(uint32_t color, int x, int y, const _ddRect& area, std::span<const uint8_t> mask) {
    if (mask.empty()) return color;
    const std::span<const uint8_t> maskRow = rowOfMask(mask, y);
    const bool inside =
        x >= 0 && x < std::ssize(maskRow) && ddRect_containsPoint(area, pixelsToFixed(x), pixelsToFixed(y));
    // The test is all or nothing: a mask byte of 254 already gives 0. For a row outside the mask,
    // maskRow is empty and `inside` is false.
    return inside && maskRow[x] == 255 ? color : 0;
}
