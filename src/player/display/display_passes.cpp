// The update pass and the draw pass of a list. They must agree on what each mask covers: whatever the draw pass would
// paint differently from the last frame, the update pass has put on the dirty list.
#include <array>

#include "foundation/immortal.h"
#include "graphics/render.h"
#include "player/display/display_list.h"
#include "player/display/draw_button.h"
#include "player/display/draw_clip.h"

namespace {

/// The masks of one list that cover the drawable at hand, the innermost last.
class OpenMasks {
public:
    size_t size() const { return size_; }
    bool full() const { return size_ == masks_.size(); }
    const _ddDrawable* innermost() const { return size_ > 0 ? masks_[size_ - 1] : nullptr; }

    void open(const _ddDrawable* mask) { masks_[size_++] = mask; }

    /// Closes the innermost mask when it ends below that depth.
    bool closeOneBelow(int64_t depth) {
        if (size_ == 0 || innermost()->clipDepth >= depth) return false;
        --size_;
        return true;
    }

private:
    std::array<const _ddDrawable*, 8> masks_{};
    size_t size_ = 0;
};

bool isMask(const _ddDrawable* drawable) { return drawable->clipDepth != kNoClipDepth; }

bool onlyPaints(const _ddDrawable* drawable) {
    return drawable->type == DrawableType::TextField || drawable->type == DrawableType::Video;
}

/// What drawing a mask hands to the renderer: outlines, and pieces that have none, such as text fields.
struct MaskPieces {
    bool outline = false;
    bool unoutlined = false;
};

void collectPieces(_ddDrawable* drawable, MaskPieces& pieces);

/// As the draw pass meets them while it submits a mask: masks within do not count, a piece without an outline counts
/// wherever it lies, and any other piece only where it shows something.
void collectPieces(const ddDisplayList& list, MaskPieces& pieces) {
    for (const auto& [depth, held] : list.byDepth) {
        _ddDrawable* drawable = held.get();
        if (isMask(drawable)) continue;
        if (onlyPaints(drawable)) {
            pieces.unoutlined = true;
        } else if (!ddRect_isEmpty(drawable->bounds)) {
            collectPieces(drawable, pieces);
        }
        if (pieces.outline) return;
    }
}

void collectPieces(_ddDrawable* drawable, MaskPieces& pieces) {
    if (auto* clip = drawableAs<_ddDrawClip>(drawable)) {
        // A hidden clip draws nothing, not even outlines.
        if (!ddDrawClip_isVisible(clip)) return;
        if (ddDrawClip_showsDrawing(clip)) pieces.outline = true;
        return collectPieces(clip->displayList, pieces);
    }
    if (const auto* button = drawableAs<ddDrawButton>(drawable)) return collectPieces(button->stateList, pieces);
    if (onlyPaints(drawable)) {
        pieces.unoutlined = true;
    } else {
        pieces.outline = true;
    }
}

/// Whether the drawables that it covers show only where its outlines lie. The renderer lets everything through a mask
/// that has pieces without outlines and no outline, and nothing through one that has no piece at all. A hidden mask
/// masks nothing, as a hidden mask of a script does.
bool confinesNeighbors(_ddDrawable* mask) {
    if (mask->clipDepth == kScriptMaskClipDepth) return false;
    if (const auto* clip = drawableAs<_ddDrawClip>(mask); clip && !ddDrawClip_isVisible(clip)) return false;
    MaskPieces pieces;
    collectPieces(mask, pieces);
    return pieces.outline || !pieces.unoutlined;
}

/// Where a touch may find it: a button also on its hit area, a clip also on the hit areas of the buttons within.
_ddRect reachOf(_ddDrawable* drawable) {
    if (const auto* clip = drawableAs<_ddDrawClip>(drawable)) return clip->reach;
    if (const auto* button = drawableAs<ddDrawButton>(drawable)) return ddDrawButton_getReach(button);
    return drawable->bounds;
}

/// A mask lets through what any of its outlines covers. A change to one is redrawn over the whole mask, which is
/// never less than what it changes.
void updateMask(_ddDrawable* mask, ddUpdateList* changes, const _ddMatrix& matrix) {
    const _ddRect before = mask->shownBounds;
    ddUpdateList own;
    ddDrawable_getUpdateList(mask, &own, matrix);
    if (!ddUpdateList_isEmpty(&own)) ddUpdateList_includeChange(changes, before, mask->bounds);
}

/// The masks that are open in a draw pass. One that misses the dirty rectangles is not submitted: all that it covers
/// is skipped instead.
class DrawnMasks {
public:
    explicit DrawnMasks(const DrawTarget& target) : target_(target) {}
    ~DrawnMasks() { closeBelow(INT64_MAX); }
    DrawnMasks(const DrawnMasks&) = delete;
    DrawnMasks& operator=(const DrawnMasks&) = delete;

    bool hideAll() const { return submitted_ < open_.size(); }

    void open(_ddDrawable* mask, const _ddMatrix& matrix) {
        if (open_.full() || !confinesNeighbors(mask)) return;
        if (!hideAll() && ddUpdateList_intersectsRect(target_.dirty, mask->bounds)) {
            ddDrawable_submitMask(mask, target_, matrix);
            ++submitted_;
        }
        open_.open(mask);
    }

    void closeBelow(int64_t depth) {
        while (open_.closeOneBelow(depth)) {
            if (submitted_ <= open_.size()) continue;
            ddRender_disableMask(target_.render);
            --submitted_;
        }
    }

private:
    const DrawTarget& target_;
    OpenMasks open_;
    size_t submitted_ = 0;
};

}  // namespace

void ddDisplayList_getUpdateList(ddDisplayList* list, ddUpdateList* changes, const _ddMatrix& matrix) {
    for (const _ddRect& rect : ddUpdateList_getRects(&list->pending)) ddUpdateList_includeRect2(changes, rect);
    ddUpdateList_clear(&list->pending);

    _ddRect bounds;
    _ddRect reach;
    OpenMasks masks;
    for (const auto& [depth, held] : list->byDepth) {
        _ddDrawable* drawable = held.get();
        while (masks.closeOneBelow(depth)) continue;
        const _ddDrawable* mask = masks.innermost();

        const _ddDrawable* under = drawable->clipDepth == kScriptMaskClipDepth ? drawable : mask;
        if (drawable->shownUnder != under) {
            drawable->shownUnder = under;
            ddUpdateList_includeRect(changes, drawable->shownBounds);
            ddDrawable_setNeedsUpdate(drawable);
        }

        if (isMask(drawable)) {
            updateMask(drawable, changes, matrix);
            if (!masks.full() && confinesNeighbors(drawable)) masks.open(drawable);
        } else {
            ddDrawable_getUpdateList(drawable, changes, matrix);
        }

        // What lies exactly at the clip depth is drawn masked, but counts with all of its bounds.
        const bool cut = mask && !isMask(drawable) && depth < mask->clipDepth;
        bounds =
            ddRect_containRect(bounds, cut ? ddRect_intersectRect(drawable->bounds, mask->bounds) : drawable->bounds);
        const _ddRect touchable = reachOf(drawable);
        reach = ddRect_containRect(reach, cut ? ddRect_intersectRect(touchable, mask->bounds) : touchable);
    }
    list->bounds = bounds;
    list->reach = reach;
}

_ddRect ddDisplayList_getUnmaskedReach(const ddDisplayList* list) {
    _ddRect reach;
    for (const auto& [depth, held] : list->byDepth) {
        _ddRect touchable = reachOf(held.get());
        // A cached clip hit-tests its content where its image lies, which its own reach has already placed.
        if (const auto* clip = drawableAs<_ddDrawClip>(held.get()); clip && !clip->cacheAsBitmap)
            touchable = ddRect_containRect(touchable, ddDisplayList_getUnmaskedReach(&clip->displayList));
        reach = ddRect_containRect(reach, touchable);
    }
    return reach;
}

void ddDisplayList_drawInImage(const ddDisplayList* list, const DrawTarget& target, const _ddMatrix& matrix,
                               const _ddCXform& cxform) {
    DrawnMasks masks(target);
    for (const auto& [depth, held] : list->byDepth) {
        if (target.drawsLeft && --*target.drawsLeft < 0) return;
        _ddDrawable* drawable = held.get();
        drawable->bounds = ddRect_integerRect(drawable->bounds);
        masks.closeBelow(depth);

        // A mask is outlines only. Masks within it do not count, so neither can they form a cycle.
        if (target.asMask && (isMask(drawable) || onlyPaints(drawable))) {
            if (!isMask(drawable)) ddRender_addUnoutlinedMaskPiece(target.render);
            continue;
        }
        if (isMask(drawable)) {
            masks.open(drawable, matrix);
        } else if (!masks.hideAll() && ddUpdateList_intersectsRect(target.dirty, drawable->bounds)) {
            ddDrawable_drawInImage(drawable, target, matrix, cxform);
        }
    }
}

const ddUpdateList* ddUpdateList_everything() {
    static Immortal<ddUpdateList> everything(
        ddUpdateList{{{-kMaxCoordinate, kMaxCoordinate, -kMaxCoordinate, kMaxCoordinate}}});
    return &*everything;
}

void ddDrawable_submitMask(_ddDrawable* mask, const DrawTarget& target, const _ddMatrix& parentMatrix) {
    // An outline narrows the clip also where it does not lie, so none may be left out for missing the dirty area.
    DrawTarget outlines = target;
    outlines.dirty = ddUpdateList_everything();
    outlines.asMask = true;
    ddRender_beginSubmitMask(target.render);
    ddDrawable_drawInImage(mask, outlines, parentMatrix, ddEmptyCXform);
    ddRender_endSubmitMask(target.render);
}
