/*
 * Keeps a placed shape's bounds, matrix, fills and edges in step, and answers hit tests. There are
 * two ways to place: ddShapeInstance_place takes the bounds from the shape's boxes and leaves the
 * edges alone, while ddShapeInstance_updateVertexList brings the edges along. `lastMatrix` tells
 * where the instance was placed and `edgeMatrix` where its edges are, so a hit test can see that
 * the edges lag behind and catch up first.
 */
#include "graphics/shape_instance.h"

namespace {

/// Nothing within this distance of the origin has saturated, nor will by one move or mirror within it.
constexpr int32_t kExactReach = INT32_MAX / 4;
constexpr _ddRect kExactArea{-kExactReach, kExactReach, -kExactReach, kExactReach};

// Moving edges in place is exact only while nothing saturates. A coordinate within kExactReach,
// shifted by the difference of two offsets within it, ends at no more than three times that reach,
// which still fits in 32 bits. Otherwise the edges are made anew.
bool canMoveEdges(const _ddShapeInstance* instance, const _ddMatrix& m) {
    const _ddMatrix& old = instance->edgeMatrix;
    return instance->edgeList && ddRect_isContainRect(kExactArea, ddEdgeList_getBounds(instance->edgeList.get())) &&
           ddRect_containsPoint(kExactArea, old.tx, old.ty) && ddRect_containsPoint(kExactArea, m.tx, m.ty);
}

/// Brings the edges to `m` in the cheapest way, and sets the bounds to theirs.
void updateEdges(_ddShapeInstance* instance, const _ddMatrix& m) {
    const _ddMatrix old = instance->edgeMatrix;
    ddEdgeList* edges = instance->edgeList.get();
    _ddRect* bounds = &instance->bounds;
    // These turn the old factors into the mirrored ones: MirroredX takes `a` 5 and `b` 2 to -5 and
    // -2, and leaves `c` and `d`.
    int32_t signX = 1, signY = 1;
    switch (canMoveEdges(instance, m) ? ddMatrix_compare(&old, &m) : MatrixChange::Rebuild) {
        case MatrixChange::Unchanged: break;
        case MatrixChange::Moved: ddEdgeList_displace(edges, m.tx - old.tx, m.ty - old.ty, bounds); break;
        case MatrixChange::MirroredX:
            ddEdgeList_XTurn(edges, &old, &m, bounds);
            signX = -1;
            break;
        case MatrixChange::MirroredY:
            ddEdgeList_YTurn(edges, &old, &m, bounds);
            signY = -1;
            break;
        case MatrixChange::MirroredXY:
            ddEdgeList_XYTurn(edges, &old, &m, bounds);
            signX = signY = -1;
            break;
        case MatrixChange::Reshaped:
        case MatrixChange::Rebuild:
            instance->edgeList = dd_newEdgeList(instance, m);
            instance->edgeMatrix = m;
            return;
    }
    *bounds = ddEdgeList_getBounds(edges);
    // The edges keep their old factors. Storing those of `m` would let a slow zoom slip by unnoticed.
    instance->edgeMatrix = {wrappingMultiply(signX, old.a),
                            wrappingMultiply(signX, old.b),
                            wrappingMultiply(signY, old.c),
                            wrappingMultiply(signY, old.d),
                            m.tx,
                            m.ty};
}

}  // namespace

ShapeInstancePtr dd_newShapeInstance(_ddShape* shape) {
    ShapeInstancePtr instance(new _ddShapeInstance);
    instance->shape = shape;
    // Counted once, so fills added to the shape later are out of reach for this instance.
    instance->fillCount = shape ? ddShape_getNFills(shape) : 0;
    return instance;
}

void dd_destroyShapeInstance(_ddShapeInstance* instance) { delete instance; }

_ddFillInstance* ddShapeInstance_getFill(_ddShapeInstance* instance, int index) {
    if (index < 0 || index >= instance->fillCount) return nullptr;
    if (instance->fills.empty()) {
        for (int i = 0; i < instance->fillCount; ++i) {
            instance->fills.push_back(dd_newFillInstance(&instance->shape->fills[i]));
        }
        // Earlier matrix updates found no copies to change, so the new ones have to catch up with
        // the current matrix here.
        ddShapeInstance_updateFillMatrices(instance, instance->lastMatrix);
    }
    return &instance->fills[index];
}

void ddShapeInstance_setGlyphColor(_ddShapeInstance* instance, uint32_t color) {
    // The shape has no fill to copy, so the slot is made here. With the count at 1 but the vector
    // still empty, ddShapeInstance_getFill would read past the shape's fills.
    if (instance->fillCount == 0) {
        instance->fills.emplace_back();
        instance->fillCount = 1;
    }
    const _ddFill solid = dd_newSolidFill(color);
    *ddShapeInstance_getFill(instance, 0) = dd_newFillInstance(&solid);
}

void ddShapeInstance_updateFillMatrices(_ddShapeInstance* instance, const _ddMatrix& m) {
    for (_ddFillInstance& fill : instance->fills) ddFillInstance_updateMatrix(&fill, m);
}

void ddShapeInstance_place(_ddShapeInstance* instance, ddUpdateList* list, const _ddMatrix& m) {
    // A shape scaled to nothing never counts as unchanged, but it has nothing to redraw either.
    if (m == instance->lastMatrix && !ddRect_isEmpty(instance->bounds) && !stageForcesRebuild()) return;

    const _ddRect old = instance->bounds;
    instance->bounds = instance->shape ? ddShape_getDrawnBounds(instance->shape, m) : ddInvalidRect;
    // The edges are not touched; the next hit test finds `edgeMatrix` different and updates them.
    instance->lastMatrix = m;
    if (list) ddUpdateList_includeChange(list, old, instance->bounds);
}

void ddShapeInstance_getUpdateList(_ddShapeInstance* instance, ddUpdateList* list, const _ddMatrix& m,
                                   const _ddRect& oldBounds) {
    const _ddRect old = oldBounds;  // It may be the instance's own.
    // The update stands first in the condition, so that it also runs without a list.
    if (ddShapeInstance_updateVertexList(instance, m, false) && list) {
        ddUpdateList_includeChange(list, old, instance->bounds);
    }
}

bool ddShapeInstance_updateVertexList(_ddShapeInstance* instance, const _ddMatrix& m, bool skipMove) {
    if (ddMatrix_isUnchanged(instance->lastMatrix, m)) return false;
    if (instance->edgeList && m == instance->lastMatrix && !stageForcesRebuild()) return false;
    // `lastMatrix` stays as it was, so a later call without `skipMove` still sees the whole move.
    if (skipMove && ddMatrix_compare(&instance->lastMatrix, &m) == MatrixChange::Moved) return true;

    updateEdges(instance, m);
    // Not `m`: after a move the edges keep their old factors, and drawing and later comparisons
    // must go by the matrix that the edges really have.
    instance->lastMatrix = instance->edgeMatrix;
    ddShapeInstance_updateFillMatrices(instance, instance->lastMatrix);
    return true;
}

bool ddShapeInstance_hitTest(const _ddMatrix& m, _ddShapeInstance* instance, int32_t x, int32_t y,
                             _ddShapeInstance* mask) {
    // The mask gets the point before it is mapped, because the inner call applies `m` itself.
    if (mask && !ddShapeInstance_hitTest(m, mask, x, y, nullptr)) return false;
    ddMatrix_apply(m, &x, &y);
    if (!ddRect_containsPoint(instance->bounds, x, y)) return false;

    if (!instance->edgeList || instance->edgeMatrix != instance->lastMatrix) {
        // The bounds stay those that the dirty list knows.
        const _ddRect bounds = instance->bounds;
        updateEdges(instance, instance->lastMatrix);
        instance->bounds = bounds;
    }
    // The point and the edges are both in device space by now, hence the identity.
    return ddEdgeList_hitTest(ddIdentityMatrix, instance->edgeList.get(), x, y);
}
