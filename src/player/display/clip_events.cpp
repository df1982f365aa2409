// The scripts that a clip runs on events, and how a touch finds its clip or button.
#include "action/classes/movie_clip_class.h"
#include "action/function.h"
#include "action/interpreter/interpreter.h"
#include "player/display/draw_button.h"
#include "player/display/draw_clip.h"
#include "player/player.h"

namespace {

/// The slots of a clip's event table that mean anything here.
enum class ClipEvent {
    // The numbers are indexes into the event table, as actionsFor uses them, so they must not be
    // renumbered. Nothing here reads slots 3 and 9.
    Load = 0,
    EnterFrame = 1,
    Unload = 2,
    MouseDown = 4,
    MouseUp = 5,
    KeyDown = 6,
    KeyUp = 7,
    Data = 8,
    Press = 10,
    Release = 11,
};

// These five events are announced to the player when the table is set. The scripts for load,
// unload, data, press and release are looked up in the table when they are due.
constexpr struct {
    ClipEvent event;
    void (*listen)(_ddPlayer*, _ddDrawClip*, ActionPtr);
} kListeners[] = {
    {ClipEvent::EnterFrame, ddPlayer_registerEnterFrameListener},
    {ClipEvent::KeyUp, ddPlayer_registerKeyUpListener},
    {ClipEvent::KeyDown, ddPlayer_registerKeyDownListener},
    {ClipEvent::MouseDown, ddPlayer_registerMouseDownListener},
    {ClipEvent::MouseUp, ddPlayer_registerMouseUpListener},
};

// Null means either that the clip has no table or that the slot is empty.
ActionPtr actionsFor(const _ddDrawClip* clip, ClipEvent event) {
    return clip->clipEvents ? (*clip->clipEvents)[static_cast<size_t>(event)] : nullptr;
}

// The script is put on the player's list of frame actions and does not run inside this call.
// Callers pass what they find, so `actions` may be null.
void queue(_ddPlayer* player, _ddDrawClip* clip, const ActionPtr& actions) {
    ddPlayer_addFrameAction(player, actions, clip->object.get());
}

/// The handler is looked at only after the clip event has run, which may set it.
bool runEvent(_ddPlayer* player, _ddDrawClip* clip, ClipEvent event, const ActionPtr& handler) {
    // This copy keeps the script alive while it runs, even if it gives the clip another table.
    const ActionPtr eventActions = actionsFor(clip, event);
    if (!eventActions && !handler) return false;
    const BusyScope busy(player);
    // A script can make the player start over. If the generation has changed after the first
    // script, neither the handler nor the clip is touched again, as they may be gone.
    const uint32_t generation = player->generation;
    ddAction_execute(player, eventActions, clip->object.get());
    if (player->generation == generation) ddAction_execute(player, handler, clip->object.get());
    return true;
}

/// One press or release on its way down the tree. The search ends with the first clip that has a script for it, or the
/// first button that takes it.
class Touch {
public:
    using ClipTakes = bool (*)(const _ddDrawClip*);

    Touch(_ddPlayer* player, ClipTakes clipTakes) : player_(player), clipTakes_(clipTakes) {}

    // The taker comes back with the point in the space where it was found: for a clip that of its
    // own bounds, for a button that of the clip holding it. ddDrawButton_handlePress and
    // ddDrawButton_handleRelease rely on that.
    TouchTaker find(_ddDrawClip* clip, int x, int y) {
        // An invisible clip hides its whole subtree from the search.
        if (!ddDrawClip_isVisible(clip)) return {};
        // One update pass sets all the bounds that there are to set. A clip that holds only hit areas keeps its reach.
        if (ddRect_isEmpty(clip->reach) && !std::exchange(boundsUpdated_, true)) ddPlayer_updateBounds(player_);
        // Whole pixels, as the draw pass leaves the bounds, so that a touch finds the same whether or not one has run
        // since the last update pass.
        if (!ddRect_pixelsContainPoint(clip->reach, x, y)) return {};
        // Beyond what the clip shows lie only the hit areas of its buttons, which are theirs to take.
        if (ddRect_pixelsContainPoint(clip->bounds, x, y) && clipTakes_(clip)) return {clip, x, y};

        // From here on the point is in the children's space. The parameters are copies, so the
        // caller goes on to the next sibling with its own point unchanged.
        if (clip->cacheAsBitmap) ddBitmapCache_toContent(ddDrawClip_getBitmapCache(clip), &x, &y);
        const auto& children = clip->displayList.byDepth;
        // The walk goes from the highest depth down, so what is in front gets the touch first.
        // With children at depths 1 and 4, the one at 4 is asked before the one at 1.
        for (auto place = children.rbegin(); place != children.rend(); ++place) {
            if (auto* child = drawableAs<_ddDrawClip>(place->second.get())) {
                if (const TouchTaker taker = find(child, x, y); taker.drawable) return taker;
            }
            auto* button = drawableAs<ddDrawButton>(place->second.get());
            if (button && ddDrawButton_takesTouch(button, x, y)) return {button, x, y};
        }
        return {};
    }

private:
    _ddPlayer* player_;
    ClipTakes clipTakes_;
    // The whole recursion shares this, so one search runs at most one update pass however many
    // clips have an empty reach.
    bool boundsUpdated_ = false;
};

bool hasPressActions(const _ddDrawClip* clip) { return actionsFor(clip, ClipEvent::Press) || clip->onPress; }
bool hasReleaseActions(const _ddDrawClip* clip) { return actionsFor(clip, ClipEvent::Release) || clip->onRelease; }

// This asks the hit test of the buttons alone and stops at the first hit, front to back. Clip
// scripts, visibility and reach play no part, unlike in Touch. The point is already in the
// children's space, hence the identity matrix.
ddDrawButton* findButtonOnStage(_ddDrawClip* clip, int x, int y) {
    if (clip->cacheAsBitmap) ddBitmapCache_toContent(ddDrawClip_getBitmapCache(clip), &x, &y);
    const auto& children = clip->displayList.byDepth;
    for (auto place = children.rbegin(); place != children.rend(); ++place) {
        auto* button = drawableAs<ddDrawButton>(place->second.get());
        if (button && ddDrawButton_hitTest(ddIdentityMatrix, button, x, y)) return button;
        auto* child = drawableAs<_ddDrawClip>(place->second.get());
        if (ddDrawButton* found = child ? findButtonOnStage(child, x, y) : nullptr) return found;
    }
    return nullptr;
}

}  // namespace

void ddDrawClip_setOnLoadAction(_ddPlayer* player, _ddDrawClip* clip, ActionPtr actions) {
    // The first handler stays; later calls change nothing.
    if (clip->onLoad) return;
    clip->onLoad = std::move(actions);
    // If the first step is already over, it can no longer queue this handler, so that happens
    // here. Before that step it is enough to store it, since ddDrawClip_scheduleOnloadAction will
    // pick it up.
    if (clip->clipFlags.has(ClipFlag::Loaded) && clip->onLoadPending) queue(player, clip, clip->onLoad);
}

void ddDrawClip_setOnEndAction(_ddPlayer*, _ddDrawClip* clip, ActionPtr actions) {
    // As with the load handler, the first one stays. The setters for unload, press and release
    // replace what was there.
    if (!clip->onEnd) clip->onEnd = std::move(actions);
}

void ddDrawClip_setOnUnloadAction(_ddPlayer*, _ddDrawClip* clip, ActionPtr actions) {
    clip->onUnload = std::move(actions);
}

void ddDrawClip_setOnPressAction(_ddPlayer*, _ddDrawClip* clip, ActionPtr actions) {
    clip->onPress = std::move(actions);
}

void ddDrawClip_setOnReleaseAction(_ddPlayer*, _ddDrawClip* clip, ActionPtr actions) {
    clip->onRelease = std::move(actions);
}

void ddDrawClip_registerEventHandlers(_ddPlayer* player, _ddDrawClip* clip, std::shared_ptr<const ClipActions> table) {
    // A null table leaves the clip's present table and listeners alone.
    if (!table) return;
    // The table has to be stored before the loop, because actionsFor reads it from the clip.
    clip->clipEvents = std::move(table);
    for (const auto& listener : kListeners) {
        if (ActionPtr actions = actionsFor(clip, listener.event)) listener.listen(player, clip, std::move(actions));
    }
}

void ddDrawClip_scheduleOnloadAction(_ddPlayer* player, _ddDrawClip* clip) {
    // The script from the table is queued ahead of the handler set by a script. Unloading keeps
    // the same order.
    queue(player, clip, actionsFor(clip, ClipEvent::Load));
    queue(player, clip, clip->onLoad);
}

void ddDrawClip_scheduleUnloadAction(_ddPlayer* player, _ddDrawClip* clip) {
    queue(player, clip, actionsFor(clip, ClipEvent::Unload));
    queue(player, clip, clip->onUnload);
}

void ddDrawClip_scheduleOndataAction(_ddPlayer* player, _ddDrawClip* clip) {
    queue(player, clip, actionsFor(clip, ClipEvent::Data));
}

void ddDrawClip_scheduleClipActions(_ddPlayer* player, _ddDrawClip* clip, const ScriptText& name) {
    // The method is looked up by name on each clip's own object, so children may answer with
    // different functions. A clip is queued before its children.
    const _ddActionValue method = ddActionObject_getProperty(nullptr, clip->object.get(), name);
    queue(player, clip, ddActionFunction_getBytecodeAction(ddActionValue_getFunctionValue(method)));
    forEachChildClip(clip, [&](_ddDrawClip* child) { ddDrawClip_scheduleClipActions(player, child, name); });
}

bool ddDrawClip_executePressAction(_ddPlayer* player, _ddDrawClip* clip) {
    return runEvent(player, clip, ClipEvent::Press, clip->onPress);
}

bool ddDrawClip_executeReleaseAction(_ddPlayer* player, _ddDrawClip* clip) {
    return runEvent(player, clip, ClipEvent::Release, clip->onRelease);
}

TouchTaker ddDrawClip_findPressTaker(_ddDrawClip* clip, _ddPlayer* player, int x, int y) {
    // A new Touch for each search lets the next one update the bounds again. The predicate decides
    // which clips count, so a clip with only a release script does not stop a press.
    return Touch(player, hasPressActions).find(clip, x, y);
}

TouchTaker ddDrawClip_findReleaseTaker(_ddDrawClip* clip, _ddPlayer* player, int x, int y) {
    return Touch(player, hasReleaseActions).find(clip, x, y);
}

// At most one drawable handles the press. The result is false when there is no taker, and
// otherwise what the button or the clip's scripts report.
bool ddDrawClip_handlePress(_ddDrawClip* clip, _ddPlayer* player, int x, int y) {
    const TouchTaker taker = ddDrawClip_findPressTaker(clip, player, x, y);
    if (auto* button = drawableAs<ddDrawButton>(taker.drawable))
        return ddDrawButton_handlePress(button, player, taker.x, taker.y);
    auto* taking = drawableAs<_ddDrawClip>(taker.drawable);
    return taking && ddDrawClip_executePressAction(player, taking);
}

bool ddDrawClip_handleRelease(_ddDrawClip* clip, _ddPlayer* player, int x, int y) {
    const TouchTaker taker = ddDrawClip_findReleaseTaker(clip, player, x, y);
    if (auto* button = drawableAs<ddDrawButton>(taker.drawable))
        return ddDrawButton_handleRelease(button, player, taker.x, taker.y);
    auto* taking = drawableAs<_ddDrawClip>(taker.drawable);
    return taking && ddDrawClip_executeReleaseAction(player, taking);
}

ddDrawButton* ddDrawClip_findButton(const _ddMatrix& matrix, _ddDrawClip* clip, int x, int y) {
    // The matrix brings the point into the clip's space first, as the search below expects. It
    // works on the local copies.
    ddMatrix_apply(matrix, &x, &y);
    return findButtonOnStage(clip, x, y);
}
