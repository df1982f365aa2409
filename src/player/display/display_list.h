// The children of a clip or a button: at most one drawable for each depth, drawn from the lowest depth up. The list
// owns them. A walk that runs scripts goes by depth, because any script may change any list.
#pragma once

#include <map>
#include <vector>

#include "graphics/update_list.h"
#include "player/display/drawable.h"

struct ddDisplayList {
    std::map<int, DrawablePtr> byDepth;
    /// The union of what its drawables showed at the last update pass.
    _ddRect bounds;
    /// The union of where they took touches then: what they showed and the hit areas of the buttons among and within
    /// them, cut by masks as the bounds are.
    _ddRect reach;
    /// Where drawables were removed since then.
    ddUpdateList pending;
    /// The level of its drawables in the display tree; the root's children are on level 1.
    int level = 1;
};

/// Destroys the drawables and leaves the list empty.
void ddDisplayList_clear(ddDisplayList* list);

void dd_destroyDisplayList(ddDisplayList* list);
using DisplayListPtr = Owned<ddDisplayList, dd_destroyDisplayList>;
DisplayListPtr dd_newDisplayList();

/// Places a new drawable of the character, which may run an init action. Null when the character gives none, and at
/// the ceilings for depth, live drawables and the work of one turn.
_ddDrawable* ddDisplayList_addCharacter(_ddPlayer* player, ddDisplayList* list, ddCharacter* character, int depth,
                                        int clipDepth);
/// Removes whatever was at that depth.
_ddDrawable* ddDisplayList_addDrawable(_ddPlayer* player, ddDisplayList* list, DrawablePtr drawable, int depth,
                                       int clipDepth);

/// A clip or a button moves to the player's unload list; any other drawable ends now. Nothing happens to a drawable
/// that is not in this list.
void ddDisplayList_removeDrawable(_ddPlayer* player, ddDisplayList* list, _ddDrawable* drawable);
void ddDisplayList_removeDrawableAtLevel(_ddPlayer* player, ddDisplayList* list, int depth);
/// Removes every drawable that is neither marked nor a clip made by a script, and clears the marks.
void ddDisplayList_clearUnmarked(_ddPlayer* player, ddDisplayList* list);
/// Removed drawables are in no list, so there is nothing to clear.
inline void ddDisplayList_clearRemoved(ddDisplayList*, int) {}

_ddDrawable* ddDisplayList_drawableAtLevel(const ddDisplayList* list, int depth);
/// The drawable with the lowest depth; null for an empty list.
_ddDrawable* ddDisplayList_getFirst(const ddDisplayList* list);
std::vector<_ddDrawable*> ddDisplayList_getDrawables(const ddDisplayList* list);
/// Movies rely on nothing happening when either depth is empty.
void ddDisplayList_swapDepths(ddDisplayList* list, int depth1, int depth2);

/// The extent of its drawables in their parent's coordinates.
_ddRect ddDisplayList_getRect(const ddDisplayList* list);
bool ddDisplayList_hitTest(const _ddMatrix& matrix, const ddDisplayList* list, int x, int y);
void ddDisplayList_unlink(_ddPlayer* player, ddDisplayList* list, ddUpdateList* changes);
/// Recomputes the global matrices of all clips below the list.
void ddDisplayList_recalcMatrices(const ddDisplayList* list);
void ddDisplayList_setMaskDrawable(const ddDisplayList* list, _ddDrawable* mask);

// The two passes of a frame. A mask covers the drawables after it, up to its clip depth.
void ddDisplayList_getUpdateList(ddDisplayList* list, ddUpdateList* changes, const _ddMatrix& matrix);
void ddDisplayList_drawInImage(const ddDisplayList* list, const DrawTarget& target, const _ddMatrix& matrix,
                               const _ddCXform& cxform);
/// Its reach as of the last update pass with no mask cutting it, at any depth, as a hit test has none.
_ddRect ddDisplayList_getUnmaskedReach(const ddDisplayList* list);

/// A dirty list that everything meets, for drawing what must be drawn whole.
const ddUpdateList* ddUpdateList_everything();
/// Opens a mask level on the target's renderer and submits the drawable's outlines to it.
void ddDrawable_submitMask(_ddDrawable* mask, const DrawTarget& target, const _ddMatrix& parentMatrix);
