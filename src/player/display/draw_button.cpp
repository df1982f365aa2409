/*
 * Keeps a placed button in step with the pointer, the keys and scripts. The button holds two
 * display lists: one is refilled from the definition's timeline whenever the state changes, the
 * other is filled once from the hit frame and serves hit tests. Pointer input goes through a
 * transition, which swaps the shown state, runs the matching condition actions on the parent clip
 * and, for a press or release, then runs the button's own handler. Scripted property changes write
 * to the matrix or colour transform, and the next update pass turns them into bounds and repainted
 * areas. Since actions may reset the player or detach the button, the generation and the parent
 * are tested again after scripts have run.
 */
#include "player/display/draw_button.h"

#include <cfloat>
#include <cstring>
#include <string>
#include <type_traits>

#include "action/classes/button_class.h"
#include "action/classes/movie_clip_class.h"
#include "action/interpreter/interpreter.h"
#include "player/characters/button.h"
#include "player/display/draw_clip.h"
#include "player/display/placement.h"
#include "player/display/timeline_replay.h"
#include "player/player.h"

namespace {

/// The bits of a condition word.
enum class Transition : uint16_t {
    // These masks take up bits 0 to 6, and the key number starts at bit 9, so one word can carry
    // both. A word may have several transition bits set: 0x05 runs on OutUpToOverUp and on
    // OverUpToOverDown.
    OutUpToOverUp = 0x01,
    OverUpToOutUp = 0x02,
    OverUpToOverDown = 0x04,
    OverDownToOverUp = 0x08,
    OverDownToOutDown = 0x10,
    OutDownToOverDown = 0x20,
    OutDownToOutUp = 0x40,
};

/// The key of a condition as the host numbers it; 0 for none.
int keyCodeOf(const ButtonAction& condition) {
    // The word 0x0204 holds the bit for OverUpToOverDown and the key number 1, which the table
    // turns into 37. The word 0x4000 gives 32, a printable character, which is returned as it is.
    // Numbers 20 to 31 and those above 126 count as no key.
    constexpr int kKeyShift = 9;
    constexpr int kSpecialKeys[] = {0, 37, 39, 36, 35, 45, 46, 0, 8, 0, 0, 0, 0, 13, 38, 40, 33, 34, 9, 27};
    const int key = condition.conditions >> kKeyShift;
    if (key < std::ssize(kSpecialKeys)) return kSpecialKeys[key];
    return key >= ' ' && key <= '~' ? key : 0;
}

void gotoState(_ddPlayer* player, ddDrawButton* button, ButtonFrame state) {
    // The new state is stored before the display is rebuilt. Entering the state already shown
    // leaves the display list as it is.
    if (std::exchange(button->state, state) == state) return;
    ddTimeline_updateButtonDisplay(player, button->definition->timeline.get(), button, state);
}

// The display changes before the actions run, so they see the button in its new state. A button
// without a parent still changes state but runs nothing, as the actions need the parent's object.
void makeTransition(_ddPlayer* player, ddDrawButton* button, Transition transition, ButtonFrame state) {
    const BusyScope busy(player);
    const uint32_t generation = player->generation;
    gotoState(player, button, state);
    for (const ButtonAction& condition : button->definition->actions) {
        // Tested before each action, because the one before it may have removed the button from
        // its clip or reset the player.
        if (!button->parent || player->generation != generation) return;
        if (Flags<Transition>::fromWord(condition.conditions).has(transition)) {
            ddAction_execute(player, condition.action, button->parent->object.get());
        }
    }
}

// `handler` refers to the button's own field, so a handler that the transition's actions assign is
// the one that runs. The touch counts as taken even when those actions reset the player and the
// handler is skipped.
bool handleTouch(ddDrawButton* button, void (*transition)(_ddPlayer*, ddDrawButton*), const ActionPtr& handler) {
    _ddPlayer* player = button->player;
    const BusyScope busy(player);
    const uint32_t generation = player->generation;
    transition(player, button);
    if (player->generation == generation) ddAction_execute(player, handler, button->object.get());
    return true;
}

/// The clip's one key listener may be its own, or another button's.
void stopListeningForKeys(ddDrawButton* button) {
    // The listener is found through the parent, so callers must run this before they change or
    // clear it.
    if (!button->parent) return;
    ddEventHandlerList* listeners = &button->player->handlers.keyDown;
    const _ddEventHandler* handler = ddEventHandler_findHandler(listeners, button->parent.get());
    // ddDrawButton_setParentClip registers the button itself as callbackData. Without the
    // comparison, a button that leaves would silence another one in the same clip.
    if (handler && handler->callbackData == button) ddEventHandler_removeHandler(listeners, button->parent.get());
}

void placeHitArea(_ddPlayer* player, ddDrawButton* button) {
    // A hit area can hold a button with a hit area of its own, so placing one may lead back here.
    // Past the nesting limit, or when the script budget refuses the charge, the hit area stays
    // empty and the button is still made.
    const Nesting nesting(player->nestedPlacements, limits::kTreeDepth + 1);
    const _ddTimelineFrame* frame =
        ddTimeline_getFrame(button->definition->timeline.get(), static_cast<int>(ButtonFrame::Hit));
    if (!nesting || !ScriptTurn::charge(frame->items.size())) return;
    for (const _ddTimelineItem& item : ddTimelineFrame_getItems(frame)) {
        _ddDrawable* placed =
            ddDisplayList_addCharacter(player, &button->hitList, item.character, item.depth, item.clipDepth);
        if (!placed) continue;
        ddDrawable_setMatrix(placed, item.matrix);
        // This link back lets ddDrawButton_forgetExtent climb from a button inside a hit area to
        // the button that owns it.
        placed->hitAreaOf = button;
    }
}

// `axis` picks the scale to change. Following has to end first: that copies position, scales and
// rotation out of the matrix, which is rebuilt below from those fields.
void setScale(ddDrawButton* button, float ddDrawButton::*axis, double scale) {
    ddDrawButton_setFollowing(button, false);
    // Converting a double outside float's range is undefined, hence the clamp: 1e300 becomes
    // FLT_MAX.
    const auto factor = static_cast<float>(std::clamp<double>(scale, -FLT_MAX, FLT_MAX));
    if (std::exchange(button->*axis, factor) == factor) return;

    // The matrix is built anew from position, both scales and rotation, so a skew that it had is
    // lost. Setting a scale to the value it already has returns above and keeps the matrix.
    const _ddMatrix scaled =
        ddMatrix_scale(dd_makeTranslationMatrix(button->x, button->y), button->xScale, button->yScale);
    button->matrix = ddMatrix_rotate(scaled, button->rotation);
    ddDrawButton_recalcMatrices_traversal(button);
    ddDrawButton_forgetExtent(button);
}

/// What the shown state covers, in the parent clip's coordinates.
_ddRect extentOf(ddDrawButton* button) {
    // Measured from the content and the button's own matrix. The `bounds` field would not do, as
    // the update pass fills it through the global matrix.
    return ddMatrix_applyRect(button->matrix, ddDisplayList_getRect(&button->stateList));
}

}  // namespace

ddDrawButton::ddDrawButton(_ddPlayer* player) : _ddDrawable(kType), player(player) {
    // Both lists lie one level below the place now being filled, so depth counts the same for
    // shown content and for the hit area.
    stateList.level = hitList.level = player->placingLevel + 1;
}

ddDrawButton::~ddDrawButton() {
    ddDisplayList_clear(&stateList);
    ddDisplayList_clear(&hitList);
    // The parent and the object are still set while the lists are cleared, and are let go last. A
    // button that was never placed passes through here too.
    ddDrawButton_leaveParentClip(this);
}

void ddDrawButton::getUpdateList(ddUpdateList* list, const _ddMatrix& parentMatrix) {
    // Placed elsewhere, its hit area lies elsewhere: a clip above that moves forgets nothing below it. Compared as
    // bytes, which costs a stage of many buttons at rest a good deal less than field by field.
    static_assert(std::has_unique_object_representations_v<_ddMatrix>);
    const _ddMatrix placed = ddMatrix_multiply(parentMatrix, matrix);
    if (std::memcmp(&placed, &globalMatrix, sizeof placed) != 0) {
        globalMatrix = placed;
        hitReachKnown = false;
    }
    ddDisplayList_getUpdateList(&stateList, list, globalMatrix);
    // Read after the state list's pass, which works these bounds out. A pending whole-area repaint
    // then uses the new bounds, once.
    bounds = stateList.bounds;
    if (std::exchange(wholeAreaDirty, false)) ddUpdateList_includeRect(list, bounds);

    // Never drawn, but a hit test needs to know where it is.
    ddDisplayList_getUpdateList(&hitList, &player->discardedList, globalMatrix);
    // The player's discarded list is shared by whatever needs a throwaway pass, so it is emptied
    // after each use.
    ddUpdateList_clear(&player->discardedList);
    // The hit test ignores masks, so hover and press find the button in the same places. Only a new place or a change
    // within the hit area moves that, and both forget it.
    if (hitReachKnown) return;
    hitReach = ddDisplayList_getUnmaskedReach(&hitList);
    hitReachKnown = true;
}

void ddDrawButton::drawInImage(const DrawTarget& target, const _ddMatrix& parentMatrix, const _ddCXform& parentCXform) {
    // Starts from the matrix passed in and not from globalMatrix, so that the button can also be
    // drawn into an image with other coordinates than the stage.
    ddDisplayList_drawInImage(&stateList, target, ddMatrix_multiply(parentMatrix, matrix),
                              ddCXform_compose(parentCXform, cxform));
}

DrawableHolder<ddDrawButton> dd_newDrawButton(_ddPlayer* player, ddButton* definition) {
    const BusyScope busy(player);
    DrawableHolder<ddDrawButton> button = makeDrawable<ddDrawButton>(player);
    button->definition = shareCharacter(definition);
    placeHitArea(player, button.get());
    // Called directly, because `state` is Up from the start: gotoState would see no change and the
    // button would show nothing.
    ddTimeline_updateButtonDisplay(player, definition->timeline.get(), button.get(), ButtonFrame::Up);
    return button;
}

DrawablePtr ddButton_instantiate(_ddPlayer* player, ddButton* definition) {
    return dd_newDrawButton(player, definition);
}

// Takes the button out of play without ending it. Its parent and script object stay set until
// ddDrawButton_leaveParentClip.
void ddDrawButton_unlink(_ddPlayer* player, ddDrawButton* button, ddUpdateList* list) {
    ddPlayer_removeActiveButton(player, button);
    ddDisplayList_unlink(player, &button->stateList, list);
    stopListeningForKeys(button);
}

void ddDrawButton_setParentClip(ddDrawButton* button, _ddDrawClip* clip) {
    // Must come before the new parent is stored, since the old listener is looked up under the old
    // one. With a null clip, this and clearing the parent are all that happens.
    stopListeningForKeys(button);
    button->parent = clip;
    if (!clip) return;
    // Clips placed while the button had no parent were passed over by
    // ddDrawButton_addChildClipToParent, so they are attached now.
    for (const auto& [depth, drawable] : button->stateList.byDepth) {
        if (auto* child = drawableAs<_ddDrawClip>(drawable.get()))
            ddDrawButton_addChildClipToParent(button, child, depth);
    }
    ScriptTurn::charge(button->definition->actions.size());
    for (ButtonAction& condition : button->definition->actions) {
        // Written into the definition, which buttons may share. It depends on the condition word
        // alone, so each of them stores the same value. checkKey relies on it.
        condition.keyCode = keyCodeOf(condition);
        if (condition.keyCode == 0) continue;
        // checkKey searches all the conditions of the button, so one listener is enough for
        // several keys.
        ddEventHandler_addHandler_check(&button->player->handlers.keyDown, clip, condition.action, checkKey, button);
    }
}

void ddDrawButton_leaveParentClip(ddDrawButton* button) {
    stopListeningForKeys(button);
    if (ddActionButton* object = button->object.get()) {
        ddPlayer_removeObjectAction(button->player, object);
        // The script object is counted and may outlive the button, so its pointer back is cleared.
        object->button = nullptr;
        if (button->parent && button->parent->object) {
            ddActionMovieClip_removeButtonChild(button->parent->object.get(), object);
        }
    }
    // Cleared last: both the key listener and the script child are removed through the parent.
    button->parent = nullptr;
}

_ddDrawable* ddDrawButton_addDisplayItem(_ddPlayer* player, ddDrawButton* button, ddCharacter* character, int depth,
                                         int clipDepth) {
    if (!character) return nullptr;
    _ddDrawable* placed = ddDisplayList_addCharacter(player, &button->stateList, character, depth, clipDepth);
    if (auto* clip = drawableAs<_ddDrawClip>(placed)) ddDrawButton_addChildClipToParent(button, clip, depth);
    return placed;
}

// The clip becomes a child of the clip that holds the button, not of the button. It needs a name
// before it is added: an unnamed clip at depth 3 is called "instance3". A clip without a script
// object, or a button without a parent, is left alone.
void ddDrawButton_addChildClipToParent(ddDrawButton* button, _ddDrawClip* clip, int depth) {
    _ddActionMovieClip* object = clip->object.get();
    if (!object || !button->parent) return;
    if (object->name.empty()) ddActionMovieClip_setName(object, ScriptText("instance" + std::to_string(depth)));
    clip->parent = button->parent;
    if (clip->parent->object) ddActionMovieClip_addChild(clip->parent->object.get(), object);
}

// The three goto functions swap the display without running condition actions.
void ddDrawButton_gotoUpState(_ddPlayer* player, ddDrawButton* button) { gotoState(player, button, ButtonFrame::Up); }

void ddDrawButton_gotoOverState(_ddPlayer* player, ddDrawButton* button) {
    gotoState(player, button, ButtonFrame::Over);
}

void ddDrawButton_gotoDownState(_ddPlayer* player, ddDrawButton* button) {
    gotoState(player, button, ButtonFrame::Down);
}

// None of the transitions checks the state that the button is in, so the caller has to pick the
// one that fits the pointer's movement.
void ddDrawButton_outUpToOverUp(_ddPlayer* player, ddDrawButton* button) {
    makeTransition(player, button, Transition::OutUpToOverUp, ButtonFrame::Over);
}

void ddDrawButton_overUpToOutUp(_ddPlayer* player, ddDrawButton* button) {
    makeTransition(player, button, Transition::OverUpToOutUp, ButtonFrame::Up);
}

void ddDrawButton_overUpToOverDown(_ddPlayer* player, ddDrawButton* button) {
    makeTransition(player, button, Transition::OverUpToOverDown, ButtonFrame::Down);
}

void ddDrawButton_overDownToOverUp(_ddPlayer* player, ddDrawButton* button) {
    // A finger that lifts hovers over nothing.
    makeTransition(player, button, Transition::OverDownToOverUp, ButtonFrame::Up);
}

// A press dragged off the button shows the Over frame, so `state` alone does not tell this from a
// hovering pointer.
void ddDrawButton_overDownToOutDown(_ddPlayer* player, ddDrawButton* button) {
    makeTransition(player, button, Transition::OverDownToOutDown, ButtonFrame::Over);
}

void ddDrawButton_outDownToOverDown(_ddPlayer* player, ddDrawButton* button) {
    makeTransition(player, button, Transition::OutDownToOverDown, ButtonFrame::Down);
}

void ddDrawButton_outDownToOutUp(_ddPlayer* player, ddDrawButton* button) {
    makeTransition(player, button, Transition::OutDownToOutUp, ButtonFrame::Up);
}

bool ddDrawButton_hitTest(const _ddMatrix& matrix, const ddDrawButton* button, int x, int y) {
    return ddDisplayList_hitTest(matrix, &button->hitList, x, y);
}

bool ddDrawButton_takesTouch(const ddDrawButton* button, int x, int y) {
    // The pointer finds a button by its hit area, and a button may show nothing there. What it shows counts by whole
    // pixels, as a clip's does.
    return ddRect_pixelsContainPoint(button->bounds, x, y) || ddDrawButton_hitTest(ddIdentityMatrix, button, x, y);
}

// On a miss nothing runs and the state stays. On a hit the button goes Down, then come the
// conditions with bit 0x04, then onPress.
bool ddDrawButton_handlePress(ddDrawButton* button, _ddPlayer*, int x, int y) {
    return ddDrawButton_takesTouch(button, x, y) && handleTouch(button, ddDrawButton_overUpToOverDown, button->onPress);
}

bool ddDrawButton_handleRelease(ddDrawButton* button, _ddPlayer*, int x, int y) {
    // A press that its hit area took ends there too, or the button would stay down.
    return ddDrawButton_takesTouch(button, x, y) &&
           handleTouch(button, ddDrawButton_overDownToOverUp, button->onRelease);
}

void ddDrawButton_setOnPressAction(_ddPlayer*, ddDrawButton* button, ActionPtr actions) {
    button->onPress = std::move(actions);
}

void ddDrawButton_setOnReleaseAction(_ddPlayer*, ddDrawButton* button, ActionPtr actions) {
    button->onRelease = std::move(actions);
}

// The order of the key table decides before the order of the conditions. With 37 in the first slot
// and 39 in the second, the action for 37 is returned even if the condition for 39 is listed
// first.
ActionPtr checkKey(ddDrawButton* button) {
    if (!button->definition) return nullptr;
    for (const ddKeySlot& slot : button->player->keyDownTable) {
        const int code = slot.code;
        // An empty slot holds 0, and so does the keyCode of a condition without a key. Without
        // this test the two would match.
        if (code == 0 || !ScriptTurn::charge(button->definition->actions.size())) continue;
        for (const ButtonAction& condition : button->definition->actions) {
            if (condition.keyCode == code) return condition.action;
        }
    }
    return nullptr;
}

void ddDrawButton_setFollowing(ddDrawButton* button, bool on) {
    // The copy has to be made while `following` is still true, as the getters it calls read the
    // matrix only then. Once following is off, another call to end it copies nothing.
    if (!on && button->following) ddDrawButton_getAllFromMatrix(button);
    button->following = on;
}

void ddDrawButton_getAllFromMatrix(ddDrawButton* button) {
    button->x = button->matrix.tx;
    button->y = button->matrix.ty;
    button->xScale = static_cast<float>(ddDrawButton_getXScale(button));
    button->yScale = static_cast<float>(ddDrawButton_getYScale(button));
    button->rotation = static_cast<float>(ddDrawButton_getRotation(button));
}

void ddDrawButton_setX(ddDrawButton* button, int x) {
    ddDrawButton_setFollowing(button, false);
    // Both copies are set, because a later change of scale rebuilds the matrix from x and y.
    // Scale, rotation and skew stay as they are.
    button->matrix.tx = button->x = x;
    ddDrawButton_recalcMatrices_traversal(button);
    ddDrawButton_forgetExtent(button);
}

void ddDrawButton_setY(ddDrawButton* button, int y) {
    ddDrawButton_setFollowing(button, false);
    button->matrix.ty = button->y = y;
    ddDrawButton_recalcMatrices_traversal(button);
    ddDrawButton_forgetExtent(button);
}

// Once a script has set a property, the stored number is returned, as a matrix cannot always give
// it back: scales of -1 and -1 make the same matrix as a half turn.
double ddDrawButton_getXScale(const ddDrawButton* button) {
    return button->following ? xScaleOf(button->matrix) : button->xScale;
}

double ddDrawButton_getYScale(const ddDrawButton* button) {
    return button->following ? yScaleOf(button->matrix) : button->yScale;
}

double ddDrawButton_getRotation(const ddDrawButton* button) {
    return button->following ? rotationOf(button->matrix) : button->rotation;
}

void ddDrawButton_setXScale(ddDrawButton* button, double scale) { setScale(button, &ddDrawButton::xScale, scale); }
void ddDrawButton_setYScale(ddDrawButton* button, double scale) { setScale(button, &ddDrawButton::yScale, scale); }

// An empty extent measures 0.
int ddDrawButton_getWidth(ddDrawButton* button) { return ddRect_getWidth(extentOf(button)); }
int ddDrawButton_getHeight(ddDrawButton* button) { return ddRect_getHeight(extentOf(button)); }

void ddDrawButton_setWidth(ddDrawButton* button, int width) {
    if (ddRect_isEmpty(button->bounds)) return;
    // A scale is absolute, so the current one is first taken out of the extent. An unrotated
    // button 200 wide at scale 2 measures 100 unscaled, and a width of 50 then asks for scale 0.5.
    // If no scale results, the size stays.
    const int unscaled = ddMatrix_applyWidth_inverse(button->matrix, ddRect_getWidth(extentOf(button)));
    if (const auto scale = scaleForSize(width, unscaled)) ddDrawButton_setXScale(button, *scale);
}

void ddDrawButton_setHeight(ddDrawButton* button, int height) {
    if (ddRect_isEmpty(button->bounds)) return;
    const int unscaled = ddMatrix_applyHeight_inverse(button->matrix, ddRect_getHeight(extentOf(button)));
    if (const auto scale = scaleForSize(height, unscaled)) ddDrawButton_setYScale(button, *scale);
}

double ddDrawButton_getAlpha(const ddDrawButton* button) { return alphaOf(button->cxform); }

void ddDrawButton_setAlpha(ddDrawButton* button, double alpha) {
    ddDrawButton_setFollowing(button, false);
    // Colour moves nothing, so bounds and extents are kept, and the next update pass repaints the
    // whole area.
    if (changeAlpha(button->cxform, alpha)) button->wholeAreaDirty = true;
}

void ddDrawButton_recalcMatrices(ddDrawButton* button) {
    const _ddMatrix& around = button->parent ? button->parent->globalMatrix : ddIdentityMatrix;
    // The update pass compares against this value and will then see no move. That is why the
    // setters also call ddDrawButton_forgetExtent, without which the old hit reach would stay in
    // use.
    button->globalMatrix = ddMatrix_multiply(around, button->matrix);
    button->bounds = ddInvalidRect;
}

void ddDrawButton_forgetExtent(ddDrawButton* button) {
    button->hitReachKnown = false;
    // The ceiling on the depth of the display tree bounds this recursion, which goes up a level at each call.
    if (_ddDrawClip* parent = button->parent.get()) return ddDrawClip_forgetExtent(parent);
    if (ddDrawButton* holder = button->hitAreaOf.get()) ddDrawButton_forgetExtent(holder);
}

void ddDrawButton_recalcMatrices_traversal(ddDrawButton* button) {
    ddDrawButton_recalcMatrices(button);
    // The hit list is not walked here; getUpdateList places it again on each pass.
    ddDisplayList_recalcMatrices(&button->stateList);
}

void ddDrawButton_updateBounds(ddDrawButton* button, _ddPlayer* player) {
    // The pass covers the whole player, not just this button. A button that shows nothing has no
    // bounds afterwards either, so each call for it runs the pass again.
    if (ddRect_isEmpty(button->bounds)) ddPlayer_updateBounds(player);
}
