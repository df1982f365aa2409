/*
 * Flattens a shape's records into device-space edges, grouped by style set, and answers hit tests
 * on them. dd_newEdgeList feeds the records in order to a builder, which maps the points, splits
 * curves and passes finished sets to ddEdgeList_closePath to be sorted. Later moves and mirrors
 * rewrite the stored edges, not the records, so the sides and the sort order must be kept right
 * along the way. Hit tests rely on that order and write to the list's crossed buffer, so two tests
 * on one list must not overlap.
 */
#include "graphics/edge_list.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "graphics/shape_instance.h"

namespace {

/// A curve whose control polygon is no longer than this becomes one edge.
constexpr int64_t kFlatCurveLength = 5 * kFixedOne;
/// Enough for a curve across any screen. Larger ones, and those of a shape that has spent its edges, stay coarser.
constexpr int kMaxCurveSplits = 10;
constexpr size_t kMaxCurveEdges = size_t{1} << 18;

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

Point midpoint(Point p, Point q) {
    return {static_cast<int32_t>((int64_t{p.x} + q.x) >> 1), static_cast<int32_t>((int64_t{p.y} + q.y) >> 1)};
}

int64_t distance(Point p, Point q) { return std::abs(int64_t{p.x} - q.x) + std::abs(int64_t{p.y} - q.y); }

/// Gives the edge its ends, the upper one first; the sides change places when the ends do.
void setEnds(ddEdge& edge, Point from, Point to) {
    if (to.y < from.y) {
        std::swap(from, to);
        std::swap(edge.fillA, edge.fillB);
        // Toggled rather than set, because mapEdges passes in edges that may already be swapped.
        edge.swapped = !edge.swapped;
    }
    edge.level = from.y == to.y;
    edge.x0 = from.x;
    edge.y0 = from.y;
    edge.x1 = to.x;
    // The extra unit keeps the divisor of the slope from being zero; mapEdges looks at level to
    // leave it out again.
    edge.y1 = edge.level ? to.y + 1 : to.y;
    edge.dxdy = fixed_divide(clampToInt32(int64_t{edge.x1} - edge.x0), clampToInt32(int64_t{edge.y1} - edge.y0));
}

Point mapped(const _ddMatrix& m, int32_t x, int32_t y) {
    ddMatrix_apply(m, &x, &y);
    return {x, y};
}

class EdgeListBuilder {
public:
    EdgeListBuilder(ddEdgeList* list, const _ddMatrix& m) : list_(list), matrix_(m), mirrored_(ddMatrix_isFlipped(m)) {
        startSet();
    }

    void add(const _ddShapeRecord& record) {
        const auto& [v0, v1, v2, v3] = record.values;
        switch (record.type) {
            case ShapeRecordType::Move: pen_ = mapped(matrix_, v0, v1); break;
            // Going down the screen, the outline's left is toward greater x, which is fillB. A
            // mirroring matrix exchanges the sides, and setEnds takes care of edges that go up.
            case ShapeRecordType::LeftFill: (mirrored_ ? style_.fillA : style_.fillB) = fillOrNone(v0); break;
            case ShapeRecordType::RightFill: (mirrored_ ? style_.fillB : style_.fillA) = fillOrNone(v0); break;
            case ShapeRecordType::LineStyle:
                style_.stroked = v0 > 0;
                style_.lineColor = static_cast<uint32_t>(v1);
                lineReach_ = lineReach(halfLineWidth(v0), matrix_);
                break;
            case ShapeRecordType::NewStyles: closeSet(); break;
            case ShapeRecordType::Line: lineTo(mapped(matrix_, v0, v1)); break;
            // The record holds the end point first and the control point after it.
            case ShapeRecordType::Curve: curveTo(mapped(matrix_, v2, v3), mapped(matrix_, v0, v1), 0); break;
            case ShapeRecordType::End: break;
        }
    }

    void closeSet() {
        ddEdgeList_closePath(list_, std::move(set_));
        startSet();
    }

private:
    void startSet() {
        set_ = {};
        style_ = {.fillA = kNoFill, .fillB = kNoFill};
        lineReach_ = 0;
        pen_ = mapped(matrix_, 0, 0);
    }

    // An index outside the instance's fills becomes kNoFill, so edges name only fills that exist.
    int32_t fillOrNone(int32_t index) const {
        return index >= 0 && index < list_->instance->fillCount ? index : kNoFill;
    }

    void cover(Point p) {
        set_.bounds = ddRect_containRect(set_.bounds, ddRect_grow({p.x, p.x, p.y, p.y}, lineReach_));
    }

    void lineTo(Point end) {
        cover(pen_);
        cover(end);
        setEnds(set_.edges.emplace_back(style_), pen_, end);
        pen_ = end;
        ++edgeCount_;
    }

    // Halves the curve at the midpoint of first and second, which lies on it, until a piece is
    // short enough or a limit is met. Ten halvings give at most 1024 edges.
    void curveTo(Point control, Point end, int splits) {
        const Point first = midpoint(pen_, control);
        const Point second = midpoint(control, end);
        const bool flat = distance(pen_, control) + distance(control, end) <= kFlatCurveLength;
        if (flat || splits == kMaxCurveSplits || edgeCount_ >= kMaxCurveEdges) {
            // The true curve, which is what gets painted, bulges no further than these.
            cover(first);
            cover(second);
            return lineTo(end);
        }
        // This half must come first: its last lineTo leaves the pen at the split point, where the
        // other half starts.
        curveTo(first, midpoint(first, second), splits + 1);
        curveTo(second, end, splits + 1);
    }

    ddEdgeList* list_;
    _ddMatrix matrix_;
    bool mirrored_;
    ddEdgeSet set_;
    /// What an edge drawn downward gets.
    ddEdge style_;
    int32_t lineReach_ = 0;
    Point pen_;
    // Counts straight lines too and is not reset between style sets, so the limit on splitting is
    // for the whole shape.
    size_t edgeCount_ = 0;
};

// A mirror swaps the sides here, and setEnds swaps them again when the ends change places. For an
// edge that is not level, mirroring x gives one swap, so the fills trade sides; mirroring y gives
// two, so they stay. Sorting is left to the caller.
void mapEdges(ddEdgeSet& set, const _ddMatrix& m) {
    const bool flipped = ddMatrix_isFlipped(m);
    for (ddEdge& edge : set.edges) {
        if (flipped) std::swap(edge.fillA, edge.fillB);
        setEnds(edge, mapped(m, edge.x0, edge.y0), mapped(m, edge.x1, edge.level ? edge.y0 : edge.y1));
    }
    set.bounds = ddMatrix_applyRect(m, set.bounds);
}

/// Mirrors by the two signs about the old origin, and moves that to the new one.
void turn(ddEdgeList* list, int32_t signX, int32_t signY, const _ddMatrix& old, const _ddMatrix& now,
          _ddRect* instanceBounds) {
    // With signX = -1, old.tx = 100 and now.tx = 300, tx is 400: x = 130, which was 30 past the
    // old origin, goes to 270, 30 short of the new one.
    const _ddMatrix m{.a = signX * kFixedOne,
                      .d = signY * kFixedOne,
                      .tx = clampToInt32(now.tx - int64_t{signX} * old.tx),
                      .ty = clampToInt32(now.ty - int64_t{signY} * old.ty)};
    ddEdgeList_recalcCoordinate(list, m);
    *instanceBounds = ddMatrix_applyRect(m, *instanceBounds);
}

/// A ray from the point to the left crosses the outline of a fill that holds it an odd number of times. That is the
/// rule by which fills are painted, so it also holds for an outline that runs the wrong way round.
bool hitsSet(const ddEdgeSet& set, int32_t x, int32_t y, std::vector<int32_t>& crossed) {
    if (!ddRect_containsPoint(set.bounds, x, y)) return false;
    crossed.clear();
    for (const ddEdge& edge : set.edges) {
        // The edges are sorted by y0, so none after this one can reach the row.
        if (edge.y0 > y) break;
        // An edge holds its upper end but not its lower one, so a corner where one edge ends and
        // the next begins is crossed once, not twice.
        if (edge.level || y >= edge.y1) continue;
        const double along = (static_cast<double>(y) - edge.y0) / (static_cast<double>(edge.y1) - edge.y0);
        if (edge.x0 + (static_cast<double>(edge.x1) - edge.x0) * along >= x) continue;
        if (edge.fillA != kNoFill) crossed.push_back(edge.fillA);
        if (edge.fillB != kNoFill) crossed.push_back(edge.fillB);
    }
    // An odd total means that some fill was crossed an odd number of times. Leaving here also
    // keeps the loop below from reading past the end.
    if (crossed.size() % 2 != 0) return true;
    std::sort(crossed.begin(), crossed.end());
    // Once sorted, the fills pair off exactly when each count is even: 1, 1, 2, 2 is a miss, while
    // 1, 1, 2, 3 fails at its second pair and is a hit.
    for (size_t i = 0; i < crossed.size(); i += 2) {
        if (crossed[i] != crossed[i + 1]) return true;
    }
    return false;
}

}  // namespace

EdgeListPtr dd_newEdgeList(_ddShapeInstance* instance, const _ddMatrix& m) {
    EdgeListPtr list(new ddEdgeList);
    list->instance = instance;
    EdgeListBuilder builder(list.get(), m);
    if (instance->shape) {
        for (const _ddShapeRecord& record : instance->shape->records) {
            if (record.type == ShapeRecordType::End) break;
            builder.add(record);
        }
    }
    // Closes the last set, which no NewStyles record follows. For a shape without edges it adds
    // the one empty set that the list must have.
    builder.closeSet();
    instance->bounds = ddEdgeList_getBounds(list.get());
    return list;
}

void dd_destroyEdgeList(ddEdgeList* list) { delete list; }

_ddRect ddEdgeList_getBounds(const ddEdgeList* list) {
    _ddRect bounds;
    for (const ddEdgeSet& set : list->sets) bounds = ddRect_containRect(bounds, set.bounds);
    return bounds;
}

void ddEdgeList_closePath(ddEdgeList* list, ddEdgeSet set) {
    // A lone set without edges is a placeholder and gives way to the new one.
    if (list->sets.size() == 1 && list->sets.front().edges.empty()) list->sets.clear();
    if (set.edges.empty() && !list->sets.empty()) return;
    ddEdgeList_adjustClosePath(&list->sets.emplace_back(std::move(set)));
}

void ddEdgeList_order(ddEdgeSet* set) {
    std::sort(set->edges.begin(), set->edges.end(), [](const ddEdge& p, const ddEdge& q) {
        return std::tie(p.y0, p.x0, p.dxdy) < std::tie(q.y0, q.x0, q.dxdy);
    });
    set->scanPosition = 0;
    // These point into edges, whose contents the sort has just rearranged.
    set->active.clear();
}

// Sorts first, because the flag describes the first filled edge in sorted order.
void ddEdgeList_adjustClosePath(ddEdgeSet* set) {
    ddEdgeList_order(set);
    const auto first = std::ranges::find_if(
        set->edges, [](const ddEdge& edge) { return edge.fillA != kNoFill || edge.fillB != kNoFill; });
    set->filledInSlotA = first != set->edges.end() && first->fillA != kNoFill;
}

void ddEdgeList_displace(ddEdgeList* list, int32_t dx, int32_t dy, _ddRect* instanceBounds) {
    // A move shifts every y0 and x0 alike and leaves the slopes, so no new sort is needed.
    for (ddEdgeSet& set : list->sets) mapEdges(set, dd_makeTranslationMatrix(dx, dy));
    *instanceBounds = ddRect_displace(*instanceBounds, dx, dy);
}

void ddEdgeList_XTurn(ddEdgeList* list, const _ddMatrix* old, const _ddMatrix* now, _ddRect* instanceBounds) {
    turn(list, -1, 1, *old, *now, instanceBounds);
}

void ddEdgeList_YTurn(ddEdgeList* list, const _ddMatrix* old, const _ddMatrix* now, _ddRect* instanceBounds) {
    turn(list, 1, -1, *old, *now, instanceBounds);
}

void ddEdgeList_XYTurn(ddEdgeList* list, const _ddMatrix* old, const _ddMatrix* now, _ddRect* instanceBounds) {
    turn(list, -1, -1, *old, *now, instanceBounds);
}

void ddEdgeList_adjustPos(ddEdgeList* list, int32_t dx) {
    // Stands in for the instance's bounds, which this call does not update.
    _ddRect noBounds;
    ddEdgeList_displace(list, dx, 0, &noBounds);
}

void ddEdgeList_recalcCoordinate(ddEdgeList* list, const _ddMatrix& transform) {
    for (ddEdgeSet& set : list->sets) {
        mapEdges(set, transform);
        // A mirror or turn can reverse the order of the edges, so they are sorted again.
        ddEdgeList_adjustClosePath(&set);
    }
}

bool ddEdgeList_IsRect(const ddEdgeList* list) {
    constexpr int64_t kSlack = 2;
    const auto upright = [](const ddEdge& edge) { return std::abs(int64_t{edge.x1} - edge.x0) <= kSlack; };
    // Leaving out upright edges keeps a tiny edge from counting as both. A level edge passes the
    // height test because it is stored one unit high.
    const auto flat = [&](const ddEdge& edge) { return !upright(edge) && int64_t{edge.y1} - edge.y0 <= kSlack; };
    const std::vector<ddEdge>& edges = list->sets.front().edges;
    return edges.size() == 4 && std::ranges::count_if(edges, upright) == 2 && std::ranges::count_if(edges, flat) == 2;
}

bool ddEdgeList_hitTest(const _ddMatrix& m, ddEdgeList* list, int32_t x, int32_t y) {
    ddMatrix_apply(m, &x, &y);
    return std::ranges::any_of(list->sets, [&](const ddEdgeSet& set) { return hitsSet(set, x, y, list->crossed); });
}
