// A placed button: it shows one of three states and answers the pointer and keys with its definition's condition
// actions, which run on the clip that holds it. Units are those of a clip.
#pragma once

#include <vector>

#include "action/action_block.h"
#include "foundation/counted.h"
#include "player/display/display_list.h"

struct _ddDrawClip;
struct ddActionButton;
struct ddButton;

/// The frames of a button's timeline.
enum class ButtonFrame { Up = 0, Over = 1, Down = 2, Hit = 3 };

struct ddDrawButton final : _ddDrawable {
    static constexpr DrawableType kType = DrawableType::Button;
    explicit ddDrawButton(_ddPlayer* player);
    ~ddDrawButton() override;

    void getUpdateList(ddUpdateList* list, const _ddMatrix& parentMatrix) override;
    void drawInImage(const DrawTarget& target, const _ddMatrix& parentMatrix, const _ddCXform& parentCXform) override;
    _ddRect getRect() override { return ddInvalidRect; }

    /// It outlives the button.
    _ddPlayer* const player;
    std::shared_ptr<ddButton> definition;
    ButtonFrame state = ButtonFrame::Up;
    /// Null until it is placed in a clip, and once it is removed.
    Weak<_ddDrawClip> parent;
    ddDisplayList stateList;
    ddDisplayList hitList;
    Ref<ddActionButton> object;
    ActionPtr onPress;
    ActionPtr onRelease;

    // What scripts read once one has set a property.
    bool following = true;
    int32_t x = 0;
    int32_t y = 0;
    float xScale = 1;
    float yScale = 1;
    float rotation = 0;

    _ddMatrix globalMatrix = ddEmptyMatrix;
    /// Where its hit area may take a touch on the stage, with no mask cutting it, as the update pass worked it out.
    /// That walks the whole hit area, so the pass does it again only once the button has been placed elsewhere or
    /// ddDrawButton_forgetExtent has run.
    _ddRect hitReach;
    bool hitReachKnown = false;
    bool removed = false;
    bool wholeAreaDirty = false;
};

/// In its up state.
DrawableHolder<ddDrawButton> dd_newDrawButton(_ddPlayer* player, ddButton* definition);
DrawablePtr ddButton_instantiate(_ddPlayer* player, ddButton* definition);
void ddDrawButton_unlink(_ddPlayer* player, ddDrawButton* button, ddUpdateList* list);

/// Makes the clips that it shows children of `clip`, and lets it listen for its keys there. A clip has room for one
/// key listener.
void ddDrawButton_setParentClip(ddDrawButton* button, _ddDrawClip* clip);
/// Gives up its key listener, its script object and its parent.
void ddDrawButton_leaveParentClip(ddDrawButton* button);
_ddDrawable* ddDrawButton_addDisplayItem(_ddPlayer* player, ddDrawButton* button, ddCharacter* character, int depth,
                                         int clipDepth);
void ddDrawButton_addChildClipToParent(ddDrawButton* button, _ddDrawClip* clip, int depth);
inline std::vector<_ddDrawable*> ddDrawButton_getDisplayList(const ddDrawButton* button) {
    return ddDisplayList_getDrawables(&button->stateList);
}

// States and input

void ddDrawButton_gotoUpState(_ddPlayer* player, ddDrawButton* button);
void ddDrawButton_gotoOverState(_ddPlayer* player, ddDrawButton* button);
void ddDrawButton_gotoDownState(_ddPlayer* player, ddDrawButton* button);

// Each enters its state and runs the condition actions of the transition.
void ddDrawButton_outUpToOverUp(_ddPlayer* player, ddDrawButton* button);
void ddDrawButton_overUpToOutUp(_ddPlayer* player, ddDrawButton* button);
void ddDrawButton_overUpToOverDown(_ddPlayer* player, ddDrawButton* button);
void ddDrawButton_overDownToOverUp(_ddPlayer* player, ddDrawButton* button);
void ddDrawButton_overDownToOutDown(_ddPlayer* player, ddDrawButton* button);
void ddDrawButton_outDownToOverDown(_ddPlayer* player, ddDrawButton* button);
void ddDrawButton_outDownToOutUp(_ddPlayer* player, ddDrawButton* button);

/// Against the hit area.
bool ddDrawButton_hitTest(const _ddMatrix& matrix, const ddDrawButton* button, int x, int y);
/// Where it may take a touch, on the stage: what it shows and its hit area, as of the last update pass.
inline _ddRect ddDrawButton_getReach(const ddDrawButton* button) {
    return ddRect_containRect(button->bounds, button->hitReach);
}
/// Within the bounds of what it shows or on its hit area.
bool ddDrawButton_takesTouch(const ddDrawButton* button, int x, int y);
/// A press or a release counts within the bounds of what it shows or on its hit area. True when it counts.
bool ddDrawButton_handlePress(ddDrawButton* button, _ddPlayer* player, int x, int y);
bool ddDrawButton_handleRelease(ddDrawButton* button, _ddPlayer* player, int x, int y);
void ddDrawButton_setOnPressAction(_ddPlayer* player, ddDrawButton* button, ActionPtr actions);
void ddDrawButton_setOnReleaseAction(_ddPlayer* player, ddDrawButton* button, ActionPtr actions);
/// The actions of the first condition whose key is down, or null.
ActionPtr checkKey(ddDrawButton* button);

// Properties

void ddDrawButton_setFollowing(ddDrawButton* button, bool on);
void ddDrawButton_getAllFromMatrix(ddDrawButton* button);

inline int ddDrawButton_getX(const ddDrawButton* button) { return button->matrix.tx; }
inline int ddDrawButton_getY(const ddDrawButton* button) { return button->matrix.ty; }
void ddDrawButton_setX(ddDrawButton* button, int x);
void ddDrawButton_setY(ddDrawButton* button, int y);

double ddDrawButton_getXScale(const ddDrawButton* button);
double ddDrawButton_getYScale(const ddDrawButton* button);
double ddDrawButton_getRotation(const ddDrawButton* button);
void ddDrawButton_setXScale(ddDrawButton* button, double scale);
void ddDrawButton_setYScale(ddDrawButton* button, double scale);

/// Sizes are measured in the parent clip's coordinates, as a clip's are. A button that shows nothing measures 0, where
/// an empty clip measures -1024. A size is set only once the button has bounds, so ddDrawButton_updateBounds comes
/// first.
int ddDrawButton_getWidth(ddDrawButton* button);
int ddDrawButton_getHeight(ddDrawButton* button);
void ddDrawButton_setWidth(ddDrawButton* button, int width);
void ddDrawButton_setHeight(ddDrawButton* button, int height);

double ddDrawButton_getAlpha(const ddDrawButton* button);
void ddDrawButton_setAlpha(ddDrawButton* button, double alpha);

/// Recomputes the global matrix and forgets the bounds.
void ddDrawButton_recalcMatrices(ddDrawButton* button);
void ddDrawButton_recalcMatrices_traversal(ddDrawButton* button);
/// Forgets where the button may take a touch and the extents of the clips around it, and those of the button in whose
/// hit area it lies. Whatever moves a button, changes what it shows or changes its hit area calls this, so that a hit
/// test or a touch before the next update pass works them out again.
void ddDrawButton_forgetExtent(ddDrawButton* button);
/// Runs the player's update pass when the button has no bounds. The player may be null.
void ddDrawButton_updateBounds(ddDrawButton* button, _ddPlayer* player);
