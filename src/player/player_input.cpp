#include "player/player_input.h"

#include "action/function.h"
#include "action/interpreter/interpreter.h"
#include "player/display/draw_button.h"
#include "player/display/draw_clip.h"
#include "player/player.h"

namespace {

struct Point {
    int x = 0;
    int y = 0;
};

bool tellListeners(_ddPlayer* player, const ddActionListenerObject& source, const ScriptText& method) {
    const uint32_t generation = player->generation;
    bool anyRan = false;
    for (size_t i = 0; i < source.listeners.size() && player->generation == generation; ++i) {
        const Ref<_ddActionObject> listener = source.listeners[i];
        if (!listener) continue;
        const _ddActionValue handler = ddActionObject_getProperty(nullptr, listener.get(), method);
        ActionPtr body = ddActionFunction_getBytecodeAction(ddActionValue_getFunctionValue(handler));
        if (!body) continue;
        ddAction_execute(player, std::move(body), listener.get());
        anyRan = true;
    }
    return anyRan;
}

bool dispatch(_ddPlayer* player, ddEventHandlerList* handlers, const Ref<ddActionListenerObject>& source,
              const char* method) {
    const BusyScope busy(player);
    ddEventHandler_doActions(player, handlers);
    return source && !source->listeners.empty() && tellListeners(player, *source, method);
}

bool dispatchPoint(_ddPlayer* player, const ddPointList::Point& point) {
    const bool down = point.type == PointType::Down;
    if (!down && point.type != PointType::Up) return false;
    const int x = pixelsToFixed(int64_t{point.x} - player->screenX);
    const int y = pixelsToFixed(int64_t{point.y} - player->screenY);

    const bool heard = (down ? ddPlayer_doMouseDown : ddPlayer_doMouseUp)(player, x, y);
    _ddDrawClip* root = player->rootClip.get();
    const bool taken = root && (down ? ddDrawClip_handlePress : ddDrawClip_handleRelease)(root, player, x, y);
    return heard || taken;
}

/// A point of the stage in the clip's coordinates, once the constraint has had its way with it.
Point dragPoint(const _ddDrawClip* clip, const _ddRect& constraint, Point point) {
    if (!ddRect_isEmpty(constraint)) {
        const _ddDrawClip* parent = clip->parent.get();
        if (parent) ddDrawClip_globalToLocal(parent, &point.x, &point.y);
        ddRect_constrainPoint(constraint, &point.x, &point.y);
        if (parent) ddDrawClip_localToGlobal(parent, &point.x, &point.y);
    }
    ddDrawClip_globalToLocal(clip, &point.x, &point.y);
    return point;
}

Point pointerOf(const _ddPlayer* player) { return {player->pointerX, player->pointerY}; }

void trackPress(_ddPlayer* player, ddDrawButton* active, bool over) {
    if (over == player->overButton) return;
    (over ? ddDrawButton_outDownToOverDown : ddDrawButton_overDownToOutDown)(player, active);
    player->overButton = over;
}

void trackHover(_ddPlayer* player, ddDrawButton* under) {
    if (player->activeButton != under) {
        if (player->activeButton) ddDrawButton_overUpToOutUp(player, player->activeButton.get());
        player->overButton = false;
    }
    // Leaving the one may have removed the other.
    if (under && under->removed) under = nullptr;
    player->activeButton = under;
    if (under && !player->overButton) ddDrawButton_outUpToOverUp(player, under);
    player->overButton = under != nullptr;
}

}  // namespace

void ddPointList_addPoint(ddPointList* list, int x, int y, PointType type) { list->points.push_back({x, y, type}); }

void ddPlayer_setPointer(_ddPlayer* player, int x, int y) {
    player->pointerX = pixelsToFixed(x);
    player->pointerY = pixelsToFixed(y);
}

bool ddPlayer_doPointer(_ddPlayer* player) {
    if (player->pointList.points.empty()) return false;
    const BusyScope busy(player);
    // A script that calls the host may be given further points on this very thread. They wait for the next frame.
    const std::vector<ddPointList::Point> points = std::exchange(player->pointList.points, {});
    bool taken = false;
    for (const ddPointList::Point& point : points) taken |= dispatchPoint(player, point);
    return taken;
}

bool ddPlayer_doMouseDown(_ddPlayer* player, int, int) {
    return dispatch(player, &player->handlers.mouseDown, player->mouseObject, "onMouseDown");
}

bool ddPlayer_doMouseUp(_ddPlayer* player, int, int) {
    return dispatch(player, &player->handlers.mouseUp, player->mouseObject, "onMouseUp");
}

bool ddPlayer_doKeyDown(_ddPlayer* player, int) {
    return dispatch(player, &player->handlers.keyDown, player->keyObject, "onKeyDown");
}

bool ddPlayer_doKeyUp(_ddPlayer* player, int) {
    return dispatch(player, &player->handlers.keyUp, player->keyObject, "onKeyUp");
}

bool ddPlayer_doMouseMove(_ddPlayer* player, int x, int y) {
    const BusyScope busy(player);
    const Point before = pointerOf(player);
    ddPlayer_setPointer(player, x, y);
    if (_ddDrawClip* clip = player->dragClip.get()) {
        const Point from = dragPoint(clip, player->dragConstraint, before);
        const Point to = dragPoint(clip, player->dragConstraint, pointerOf(player));
        ddDrawClip_displaceXY(clip, wrappingSubtract(to.x, from.x), wrappingSubtract(to.y, from.y));
    }

    ddDrawButton* under = ddPlayer_findButtonAt(player, x, y);
    if (!player->pointerDown) {
        trackHover(player, under);
    } else if (ddDrawButton* active = player->activeButton.get()) {
        trackPress(player, active, under == active);
    } else {
        return false;
    }
    ddEventHandler_doActions(player, &player->handlers.mouseMove);
    return player->overButton;
}

ddDrawButton* ddPlayer_findButtonAt(_ddPlayer* player, int x, int y) {
    if (!player->rootClip) return nullptr;
    // The point is on the stage already: the root matrix has nothing more to do to it.
    return ddDrawClip_findButton(ddIdentityMatrix, player->rootClip.get(), pixelsToFixed(x), pixelsToFixed(y));
}

void ddPlayer_startDrag(_ddPlayer* player, _ddDrawClip* clip, bool lockCenter, const _ddRect& constraint) {
    player->dragClip = clip;
    player->dragConstraint = constraint;
    if (!clip || !lockCenter) return;
    const Point pointer = dragPoint(clip, constraint, pointerOf(player));
    ddDrawClip_displaceXY(clip, pointer.x, pointer.y);
}

void ddPlayer_stopDrag(_ddPlayer* player) {
    player->dragClip = nullptr;
    player->dragConstraint = ddInvalidRect;
}
