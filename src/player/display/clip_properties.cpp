// Position, size and looks of a clip. While it follows its timeline, scales and rotation are read from its matrix; from
// the first change by a script they are kept apart, so that the rounding of the matrix never feeds back into them.
#include "player/display/draw_clip.h"

#include "action/script_turn.h"
#include "player/display/bitmap_cache.h"
#include "player/display/draw_button.h"
#include "player/display/placement.h"
#include "player/player.h"

namespace {

void applyMatrixChange(_ddDrawClip* clip) {
    ddDrawClip_recalcMatrices_traversal(clip);
    ddDrawClip_forgetExtent(clip);
}

/// Ends following and stores the value. False when it was that already.
bool change(_ddDrawClip* clip, double _ddDrawClip::*property, double value) {
    ddDrawClip_setFollowing(clip, false);
    return std::exchange(clip->*property, value) != value;
}

int sizeOf(_ddDrawClip* clip, int32_t (*measure)(const _ddRect&)) {
    const _ddRect extent = ddDrawClip_getRect(clip);
    return ddRect_isEmpty(extent) ? -kFixedOne : measure(extent);
}

std::pair<int, int> pointerIn(const _ddPlayer* player, const _ddDrawClip* clip) {
    int x = player->pointerX;
    int y = player->pointerY;
    ddDrawClip_globalToLocal(clip, &x, &y);
    return {x, y};
}

}  // namespace

void ddDrawClip_setFollowing(_ddDrawClip* clip, bool on) {
    if (!on && ddDrawClip_isFollowing(clip)) {
        ddDrawClip_getAllFromMatrix(clip);
        clip->savedMatrix = clip->matrix;
    }
    clip->clipFlags.set(ClipFlag::Following, on);
}

void ddDrawClip_getAllFromMatrix(_ddDrawClip* clip) {
    clip->xScale = ddDrawClip_getXScale(clip);
    clip->yScale = ddDrawClip_getYScale(clip);
    clip->rotation = ddDrawClip_getRotation(clip);
}

void ddDrawClip_setX(_ddDrawClip* clip, int x) { ddDrawClip_setXY(clip, x, ddDrawClip_getY(clip)); }
void ddDrawClip_setY(_ddDrawClip* clip, int y) { ddDrawClip_setXY(clip, ddDrawClip_getX(clip), y); }

void ddDrawClip_setXY(_ddDrawClip* clip, int x, int y) {
    ddDrawClip_setFollowing(clip, false);
    if (x == clip->matrix.tx && y == clip->matrix.ty) return;
    clip->matrix.tx = x;
    clip->matrix.ty = y;
    applyMatrixChange(clip);
}

void ddDrawClip_displaceXY(_ddDrawClip* clip, int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    ddDrawClip_setXY(clip, wrappingAdd(clip->matrix.tx, dx), wrappingAdd(clip->matrix.ty, dy));
}

double ddDrawClip_getXScale(const _ddDrawClip* clip) {
    return ddDrawClip_isFollowing(clip) ? xScaleOf(clip->matrix) : clip->xScale;
}

double ddDrawClip_getYScale(const _ddDrawClip* clip) {
    return ddDrawClip_isFollowing(clip) ? yScaleOf(clip->matrix) : clip->yScale;
}

double ddDrawClip_getRotation(const _ddDrawClip* clip) {
    return ddDrawClip_isFollowing(clip) ? rotationOf(clip->matrix) : clip->rotation;
}

void ddDrawClip_setXScale(_ddDrawClip* clip, double scale) {
    if (!change(clip, &_ddDrawClip::xScale, scale)) return;
    ddMatrix_setXScale(&clip->matrix, &clip->savedMatrix, scale, clip->rotation);
    applyMatrixChange(clip);
}

void ddDrawClip_setYScale(_ddDrawClip* clip, double scale) {
    if (!change(clip, &_ddDrawClip::yScale, scale)) return;
    ddMatrix_setYScale(&clip->matrix, &clip->savedMatrix, scale, clip->rotation);
    applyMatrixChange(clip);
}

void ddDrawClip_setRotation(_ddDrawClip* clip, double rotation) {
    if (!change(clip, &_ddDrawClip::rotation, rotation)) return;
    ddMatrix_setRotation(&clip->matrix, &clip->savedMatrix, clip->xScale, clip->yScale, rotation);
    applyMatrixChange(clip);
}

int ddDrawClip_getWidth(_ddDrawClip* clip) { return sizeOf(clip, ddRect_getWidth); }
int ddDrawClip_getHeight(_ddDrawClip* clip) { return sizeOf(clip, ddRect_getHeight); }

void ddDrawClip_setWidth(_ddDrawClip* clip, int width) {
    const int unscaled = ddMatrix_applyWidth_inverse(clip->matrix, ddRect_getWidth(ddDrawClip_getRect(clip)));
    if (const auto scale = scaleForSize(width, unscaled)) ddDrawClip_setXScale(clip, *scale);
}

void ddDrawClip_setHeight(_ddDrawClip* clip, int height) {
    const int unscaled = ddMatrix_applyHeight_inverse(clip->matrix, ddRect_getHeight(ddDrawClip_getRect(clip)));
    if (const auto scale = scaleForSize(height, unscaled)) ddDrawClip_setYScale(clip, *scale);
}

double ddDrawClip_getAlpha(const _ddDrawClip* clip) { return alphaOf(clip->cxform); }

void ddDrawClip_setAlpha(_ddDrawClip* clip, double alpha) {
    ddDrawClip_setFollowing(clip, false);
    if (changeAlpha(clip->cxform, alpha)) clip->wholeAreaDirty = true;
}

void ddDrawClip_setVisible(_ddDrawClip* clip, bool visible) {
    if (visible == ddDrawClip_isVisible(clip)) return;
    clip->clipFlags.set(ClipFlag::Visible, visible);
    clip->wholeAreaDirty = true;
    // Its drawing counts in its bounds only while it is shown, and a hidden mask cuts nothing.
    ddDrawClip_forgetExtent(clip);
}

void ddDrawClip_setNeedCache(_ddDrawClip* clip, bool on) {
    if (std::exchange(clip->cacheAsBitmap, on) == on) return;
    clip->wholeAreaDirty = true;
    if (clip->bitmapCache) ddBitmapCache_dropImage(clip->bitmapCache.get());
    // The children's bounds lie in the cache's space from now on, or no longer.
    applyMatrixChange(clip);
}

void ddDrawClip_setNeedCacheByMatrix(_ddDrawClip* clip, bool on, const _ddMatrix& matrix) {
    ddDrawClip_setNeedCache(clip, on);
    ddBitmapCache* cache = ddDrawClip_getBitmapCache(clip);
    const auto spaceOf = [](const ddBitmapCache* c) { return std::pair(c->ownMatrix, c->cacheMatrix); };
    const auto before = spaceOf(cache);
    ddBitmapCache_setCacheMatrix(cache, on, matrix);
    if (spaceOf(cache) != before) applyMatrixChange(clip);
}

double ddDrawClip_getXMouse(const _ddPlayer* player, const _ddDrawClip* clip) {
    return fixedToDouble(pointerIn(player, clip).first);
}

double ddDrawClip_getYMouse(const _ddPlayer* player, const _ddDrawClip* clip) {
    return fixedToDouble(pointerIn(player, clip).second);
}

void ddDrawClip_localToGlobal(const _ddDrawClip* clip, int* x, int* y) { ddMatrix_apply(clip->globalMatrix, x, y); }

// The exact inverse: a rounded inverted matrix would move a point on a screen that is three times the movie.
void ddDrawClip_globalToLocal(const _ddDrawClip* clip, int* x, int* y) {
    ddMatrix_apply_inverse(clip->globalMatrix, x, y);
}

void ddDrawClip_stageToScreen(const _ddPlayer* player, int* x, int* y) { ddMatrix_apply(player->placedFit, x, y); }

void ddDrawClip_screenToStage(const _ddPlayer* player, int* x, int* y) {
    ddMatrix_apply_inverse(player->placedFit, x, y);
}

void ddDrawClip_recalcMatrices(_ddDrawClip* clip) {
    clip->globalMatrix = clip->parent ? ddMatrix_multiply(clip->parent->globalMatrix, clip->matrix) : clip->matrix;
    clip->cachedRect = ddInvalidRect;
    // Bounds of the old place would answer a hit test wrongly until the next update pass.
    clip->bounds = clip->reach = ddInvalidRect;
}

void ddDrawClip_recalcMatrices_traversal(_ddDrawClip* clip) {
    ddDrawClip_recalcMatrices(clip);
    ddDisplayList_recalcMatrices(&clip->displayList);
}

void ddDrawClip_forgetExtent(_ddDrawClip* clip) {
    _ddDrawClip* top = nullptr;
    for (; clip; clip = clip->parent.get()) {
        clip->cachedRect = clip->bounds = clip->reach = ddInvalidRect;
        top = clip;
    }
    // What changes in a hit area changes where its button takes touches.
    if (ddDrawButton* holder = top ? top->hitAreaOf.get() : nullptr) ddDrawButton_forgetExtent(holder);
}

void ddDrawClip_updateBounds(_ddDrawClip* clip, _ddPlayer* player) {
    if (ddRect_isEmpty(clip->bounds)) ddPlayer_updateBounds(player);
}

namespace {

/// The update pass reaches a clip under the global matrices only where nothing but clips lies between it and its
/// parent: no button, no bitmap cache and no mask, which put their own matrices or dirty rectangles in between.
bool liesPlainlyIn(const _ddDrawClip* clip, const _ddDrawClip* parent) {
    return clip->clipDepth == kNoClipDepth && !parent->cacheAsBitmap &&
           ddDisplayList_drawableAtLevel(&parent->displayList, clip->depth) == clip;
}

/// The nearest clip at or above this one that the update pass reaches so from the root down; null when the clip is
/// not on the stage.
_ddDrawClip* plainlyPlaced(_ddDrawClip* clip) {
    _ddDrawClip* placed = clip;
    for (_ddDrawClip* child = clip;;) {
        _ddDrawClip* parent = child->parent.get();
        if (!parent) return child == ddPlayer_getPlayClip(child->player) ? placed : nullptr;
        if (!liesPlainlyIn(child, parent)) placed = parent;
        child = parent;
    }
}

/// Brings the global matrices from the root down to the clip up to date. True when any of them was stale; the bounds
/// and the reach of a clip whose matrix was are forgotten.
bool updateMatricesAbove(_ddDrawClip* clip) {
    _ddDrawClip* parent = clip->parent.get();
    // The ceiling on the depth of the display tree bounds this recursion.
    const bool above = parent && updateMatricesAbove(parent);
    const _ddMatrix global = parent ? ddMatrix_multiply(parent->globalMatrix, clip->matrix) : clip->matrix;
    if (!above && global == clip->globalMatrix) return false;
    clip->globalMatrix = global;
    clip->bounds = clip->reach = ddInvalidRect;
    return true;
}

bool isShown(const _ddDrawClip* clip) {
    for (; clip; clip = clip->parent.get()) {
        if (!ddDrawClip_isVisible(clip)) return false;
    }
    return true;
}

size_t drawablesIn(const _ddDrawClip* clip) {
    size_t count = 1;
    for (const auto& [depth, drawable] : clip->displayList.byDepth) {
        const auto* child = drawableAs<_ddDrawClip>(drawable.get());
        count += child ? drawablesIn(child) : 1;
    }
    return count;
}

}  // namespace

void ddDrawClip_updateForHitTest(_ddDrawClip* clip) {
    _ddPlayer* player = clip->player;
    _ddDrawClip* placed = plainlyPlaced(clip);
    if (!placed) return ddDrawClip_updateBounds(clip, player);
    const bool moved = updateMatricesAbove(placed);
    if (!moved && !ddRect_isEmpty(placed->bounds) && !ddRect_isEmpty(clip->bounds)) return;
    if (!ScriptTurn::charge(drawablesIn(placed))) return;
    ++player->boundsPasses;

    // As the update pass of the parents would: what a hidden clip holds changes nothing on the screen.
    const _ddDrawClip* parent = placed->parent.get();
    const bool shown = !parent || isShown(parent);
    ddUpdateList* dirty = shown ? &player->updateList : &player->discardedList;
    ddDrawable_getUpdateList(placed, dirty, parent ? parent->globalMatrix : ddIdentityMatrix);
    if (!shown) ddUpdateList_clear(dirty);
}

void ddDrawClip_screenToBoundsSpace(_ddDrawClip* clip, int* x, int* y) {
    _ddDrawClip* parent = clip->parent.get();
    if (!parent) return;
    // The ceiling on the depth of the display tree bounds this recursion.
    ddDrawClip_screenToBoundsSpace(parent, x, y);
    if (parent->cacheAsBitmap) ddBitmapCache_toContent(ddDrawClip_getBitmapCache(parent), x, y);
}

_ddRect ddDrawClip_getBoundsOnScreen(_ddDrawClip* clip) {
    _ddRect bounds = clip->bounds;
    for (_ddDrawClip* parent = clip->parent.get(); parent; parent = parent->parent.get()) {
        if (parent->cacheAsBitmap) bounds = ddBitmapCache_fromContent(ddDrawClip_getBitmapCache(parent), bounds);
    }
    return bounds;
}
