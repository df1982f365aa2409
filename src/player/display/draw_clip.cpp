// The life of a clip, and its two passes.
#include "player/display/draw_clip.h"

#include "action/classes/movie_clip_class.h"
#include "action/interpreter/interpreter.h"
#include "graphics/render.h"
#include "player/characters/movie_clip.h"
#include "player/display/dynamic_shape.h"
#include "player/player.h"

namespace {

/// The clip that masks this one, as long as that is on the stage and shown. A hidden mask masks nothing.
_ddDrawClip* maskOf(const _ddDrawClip* clip) {
    auto* mask = drawableAs<_ddDrawClip>(clip->mask.get());
    // A clip cached as a bitmap is treated as having no mask.
    return mask && ddDrawClip_isOnStage(mask) && ddDrawClip_isVisible(mask) && !clip->cacheAsBitmap ? mask : nullptr;
}

void noticeMaskChange(_ddDrawClip* clip) {
    const _ddDrawClip* mask = maskOf(clip);
    // The usual case, unmasked now and at the last look, ends here at little cost.
    if (!mask && !clip->shownMask.mask) return;
    _ddDrawClip::MaskView view;
    // The clip's own matrix is part of the view, since a clip that moves under a still mask shows
    // something else. When the mask goes away, the default view differs from the stored one, and
    // the clip is repainted once.
    if (mask) view = {mask, mask->maskRevision, clip->globalMatrix};
    if (view == clip->shownMask) return;
    clip->shownMask = view;
    clip->wholeAreaDirty = true;
}

void updateContent(_ddDrawClip* clip, ddUpdateList* list, const _ddMatrix& matrix) {
    // For a cached clip the rest is skipped, including the bounds and reach below, which are left
    // to the cache.
    if (clip->cacheAsBitmap) return ddBitmapCache_getUpdateList(ddDrawClip_getBitmapCache(clip), clip, list, matrix);
    ddDisplayList_getUpdateList(&clip->displayList, list, matrix);
    clip->bounds = clip->displayList.bounds;
    if (clip->drawing && ddDrawClip_isVisible(clip)) {
        ddDrawable_getUpdateList(clip->drawing.get(), list, matrix);
        clip->bounds = ddRect_containRect(clip->bounds, clip->drawing->bounds);
    }
    // The reach covers at least the bounds, and more where the display list's own reach goes
    // beyond them.
    clip->reach = ddRect_containRect(clip->bounds, clip->displayList.reach);
}

void update(_ddDrawClip* clip, ddUpdateList* list, const _ddMatrix& matrix) {
    if (ddDrawClip_isVisible(clip)) {
        noticeMaskChange(clip);
        updateContent(clip, list, matrix);
    } else {
        // A hidden clip still runs its pass, which keeps its matrices and bounds current, but its
        // changes are thrown away.
        updateContent(clip, &clip->player->discardedList, matrix);
        ddUpdateList_clear(&clip->player->discardedList);
    }
    // Goes to the real list even when the clip is hidden, so that the area it covered before is
    // repainted. It runs last because noticeMaskChange may set the flag and updateContent sets the
    // bounds.
    if (std::exchange(clip->wholeAreaDirty, false)) ddUpdateList_includeChange(list, clip->shownBounds, clip->bounds);
}

/// The clips that a script's mask masks may be anywhere in the tree. They learn of its changes from its revision.
void updateAsMask(_ddDrawClip* mask, const _ddMatrix& matrix) {
    ddUpdateList changes;
    update(mask, &changes, matrix);
    // The matrix is compared as well, so that a move counts even if the pass reported no changed
    // area.
    if (ddUpdateList_isEmpty(&changes) && mask->maskMatrix == mask->globalMatrix) return;
    mask->maskMatrix = mask->globalMatrix;
    ++mask->maskRevision;
    // A masked clip visited earlier in this pass has already compared the old revision, so the
    // player is told as well.
    mask->player->masksChanged = true;
}

void drawChildren(_ddDrawClip* clip, const DrawTarget& target, const _ddMatrix& matrix, const _ddCXform& cxform) {
    // While a clip is itself drawn as a mask, its own mask is ignored.
    _ddDrawClip* mask = target.asMask ? nullptr : maskOf(clip);
    if (mask) {
        // The mask may sit elsewhere in the tree, so it is placed by its own parent's global
        // matrix, carried from the stage into the target, and not by the `matrix` of the clip it
        // masks.
        const _ddMatrix& around = mask->parent ? mask->parent->globalMatrix : ddIdentityMatrix;
        ddDrawable_submitMask(mask, target, ddMatrix_multiply(target.fromStage, around));
    }
    ddDisplayList_drawInImage(&clip->displayList, target, matrix, cxform);
    if (mask) ddRender_disableMask(target.render);
}

void releaseObject(_ddDrawClip* clip) {
    _ddActionMovieClip* object = clip->object.get();
    // The object may by now belong to another clip, in which case it keeps that clip and its
    // pending actions.
    if (object->clip == clip) {
        ddPlayer_removeObjectAction(clip->player, object);
        ddActionMovieClip_releaseMovieClip(object);
    }
    if (clip->parent && clip->parent->object) ddActionMovieClip_removeChild(clip->parent->object.get(), object);
    if (!clip->keepProperties) ddActionObject_clearProperties(object);
}

}  // namespace

_ddDrawClip::_ddDrawClip(_ddPlayer* player) : _ddDrawable(kType), player(player) {
    displayList.level = player->placingLevel + 1;
}

_ddDrawClip::~_ddDrawClip() {
    ddPlayer_removeClipEventHandlers(player, this);
    // Spares each child the search for its entry. What text fields leave behind as they end is cleared afterwards.
    if (object && !keepProperties) ddActionObject_clearProperties(object.get());
    ddDisplayList_clear(&displayList);
    // Comes after the display list is cleared, because children that end remove themselves from
    // this clip's object.
    if (object) releaseObject(this);
    ddDrawClip_stopSounds(player, this);
    if (clipFlags.has(ClipFlag::Extern)) ddPlayer_clearFrameInterval(player, definition.get());
}

void _ddDrawClip::getUpdateList(ddUpdateList* list, const _ddMatrix& parentMatrix) {
    const _ddMatrix placed = ddMatrix_multiply(parentMatrix, matrix);
    if (parent && parent->globalMatrix == parentMatrix) {
        // Outside caches and buttons the product is the global matrix.
        globalMatrix = placed;
        cachedRect = ddInvalidRect;
    } else {
        ddDrawClip_recalcMatrices(this);
    }
    clipFlags.clear(ClipFlag::Stepped);

    // A script's mask adds nothing to `list`; the clips it masks do the repainting once they see
    // its new revision.
    if (clipDepth == kScriptMaskClipDepth) return updateAsMask(this, placed);
    update(this, list, placed);
}

void _ddDrawClip::drawInImage(const DrawTarget& target, const _ddMatrix& parentMatrix, const _ddCXform& parentCXform) {
    if (!ddDrawClip_isVisible(this)) return;
    const _ddMatrix placed = ddMatrix_multiply(parentMatrix, matrix);
    const _ddCXform colored = ddCXform_compose(parentCXform, cxform);
    if (cacheAsBitmap) return ddBitmapCache_drawInImage(ddDrawClip_getBitmapCache(this), this, target, placed, colored);
    drawChildren(this, target, placed, colored);
    if (ddDrawClip_showsDrawing(this)) ddDrawable_drawInImage(drawing.get(), target, placed, colored);
}

_ddRect _ddDrawClip::getRect() {
    // An empty rectangle stands for "not known", so a clip whose extent is really empty is
    // measured again at each call.
    if (ddRect_isEmpty(cachedRect)) cachedRect = ddMatrix_applyRect(matrix, ddDisplayList_getRect(&displayList));
    return cachedRect;
}

DrawableHolder<_ddDrawClip> dd_newDrawClip(_ddPlayer* player, ddMovieClip* definition) {
    DrawableHolder<_ddDrawClip> clip = dd_newDrawClip_empty(player);
    clip->definition = shareCharacter(definition);
    // Added to the Visible flag that dd_newDrawClip_empty has set. A clip made empty has no
    // definition, and is neither playing nor registered as active.
    clip->clipFlags.set({ClipFlag::Playing, ClipFlag::Following, ClipFlag::ReplayActions});
    ddPlayer_addActiveClip(player, clip.get());
    return clip;
}

DrawableHolder<_ddDrawClip> dd_newDrawClip_empty(_ddPlayer* player) {
    DrawableHolder<_ddDrawClip> clip = makeDrawable<_ddDrawClip>(player);
    clip->clipFlags = ClipFlag::Visible;
    return clip;
}

DrawablePtr ddMovieClip_instantiate(_ddPlayer* player, ddMovieClip* definition) {
    if (definition->initAction) {
        // Holds the definition while its action runs, as the action could drop the other
        // references to it. If the action resets the player, the instance would belong to content
        // that is gone, so null is returned.
        const MovieClipPtr held = shareCharacter(definition);
        const uint32_t generation = player->generation;
        // Taken first: the action may well make an instance itself.
        ddAction_execute(player, std::exchange(definition->initAction, nullptr), ddPlayer_getRootClip(player));
        return player->generation == generation ? dd_newDrawClip(player, definition) : nullptr;
    }
    return dd_newDrawClip(player, definition);
}

void ddDrawClip_unlink(_ddPlayer* player, _ddDrawClip* clip, ddUpdateList* list) {
    ddPlayer_removeActiveClip(player, clip);
    ddPlayer_removeClipEventHandlers(player, clip);
    ddDisplayList_unlink(player, &clip->displayList, list);
}

// No clip at all and a clip without a parent both count as valid; any other has to be on the
// stage.
bool ddDrawClip_checkValid(const _ddDrawClip* clip) { return !clip || !clip->parent || ddDrawClip_isOnStage(clip); }

// Climbs until it meets a clip without a parent, an extern clip or one whose definition has
// library symbols of its own. The clip passed in may itself be the answer, and null gives null.
_ddDrawClip* ddDrawClip_getSelfRoot(_ddDrawClip* clip) {
    const auto hasLibrary = [](const _ddDrawClip* c) {
        return c->definition && !c->definition->librarySymbols.empty();
    };
    while (clip && clip->parent && !ddDrawClip_isExtern(clip) && !hasLibrary(clip)) clip = clip->parent.get();
    return clip;
}

ddMovieClip* ddDrawClip_getOriginalMovieClip(const _ddDrawClip* clip) {
    // A definition that was replaced takes precedence over the one now in use.
    return (clip->replacedDefinition ? clip->replacedDefinition : clip->definition).get();
}

// The cache is made at the first request, so this does not return an empty pointer to the callers
// that use it at once.
ddBitmapCache* ddDrawClip_getBitmapCache(_ddDrawClip* clip) {
    if (!clip->bitmapCache) clip->bitmapCache = dd_newBitmapCache(clip->player);
    return clip->bitmapCache.get();
}

bool ddDrawClip_showsDrawing(const _ddDrawClip* clip) {
    return clip->drawing && !clip->cacheAsBitmap && !ddRect_isEmpty(clip->drawing->bounds);
}

bool ddDrawClip_hitTest(const _ddMatrix& matrix, _ddDrawClip* clip, int x, int y) {
    if (!clip->cacheAsBitmap) return ddDisplayList_hitTest(matrix, &clip->displayList, x, y);
    // For a cached clip the point is carried through the matrix and then into the content's
    // coordinates. The display list is therefore tested with the identity, or the matrix would be
    // applied twice.
    ddMatrix_apply(matrix, &x, &y);
    ddBitmapCache_toContent(ddDrawClip_getBitmapCache(clip), &x, &y);
    return ddDisplayList_hitTest(ddIdentityMatrix, &clip->displayList, x, y);
}

void ddDrawClip_renderInImage(_ddDrawClip* clip, ddImage* image, uint32_t color) {
    ddUpdateList list;
    ddUpdateList_AddRect(&list, ddImage_getRect(image));
    // With the identity as the parent matrix, the clip is placed by its own matrix alone, wherever
    // it lies in the tree.
    ddDrawable_getUpdateList(clip, &list, ddIdentityMatrix);
    ddImage_fillRect(image, ddImage_getRect(image), color);
}
