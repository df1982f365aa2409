// The two passes of a frame as the player starts them, and the area that it draws to.
#include <algorithm>

#include "graphics/image.h"
#include "graphics/render.h"
#include "player/display/draw_clip.h"
#include "player/player.h"

namespace {

void publishStage(_ddPlayer* player) { player->stage = {player->sizeChanged, player->screenWidth, player->bounds}; }

void runUpdatePass(_ddPlayer* player) {
    player->masksChanged = false;
    ++player->boundsPasses;
    ddDrawable_getUpdateList(player->rootClip.get(), &player->updateList, ddIdentityMatrix);
}

/// The bounds may move or grow along both axes at once, so each side is a rectangle of its own.
void exposeDifference(_ddPlayer* player, const _ddRect& old, const _ddRect& now) {
    const _ddRect kept = ddRect_intersectRect(old, now);
    if (ddRect_isEmpty(kept)) return ddUpdateList_includeRect(&player->exposedList, now);
    const _ddRect sides[] = {{now.xmin, now.xmax, now.ymin, kept.ymin},
                             {now.xmin, now.xmax, kept.ymax, now.ymax},
                             {now.xmin, kept.xmin, kept.ymin, kept.ymax},
                             {kept.xmax, now.xmax, kept.ymin, kept.ymax}};
    for (const _ddRect& side : sides) {
        if (side.xmin < side.xmax && side.ymin < side.ymax) ddUpdateList_includeRect(&player->exposedList, side);
    }
}

}  // namespace

bool ddPlayer_updateList(_ddPlayer* player) {
    if (!player->rootClip) return false;
    publishStage(player);
    runUpdatePass(player);
    if (player->masksChanged) runUpdatePass(player);

    ddUpdateList* list = &player->updateList;
    if (std::exchange(player->fullRedraw, false)) {
        ddUpdateList_clear(list);
        ddUpdateList_includeRect2(list, player->bounds);
    } else {
        ddUpdateList_constrainToRect(list, player->bounds);
        ddUpdateList_makeIntegerRects(list);
    }
    return !ddUpdateList_isEmpty(list);
}

void ddPlayer_updateBounds(_ddPlayer* player) {
    if (player && ScriptTurn::charge(player->liveDrawables)) ddPlayer_updateList(player);
}

std::span<const _ddRect> ddPlayer_drawInImage(_ddPlayer* player, ddImage* image) {
    if (player->rootClip && !ddUpdateList_isEmpty(&player->updateList)) {
        int drawsLeft = limits::kDrawsPerFrame;
        const DrawTarget target{image, &player->updateList, player->mainRender.get(), &drawsLeft};
        ddDrawable_drawInImage(player->rootClip.get(), target, ddIdentityMatrix, ddEmptyCXform);
    }
    return ddUpdateList_getRects(&player->updateList);
}

_ddRect ddPlayer_getUpdateRect(const _ddPlayer* player, const _ddRect& rect) {
    return ddRect_containRect(ddUpdateList_containingRect(&player->updateList), rect);
}

void ddPlayer_clearUpdateList(_ddPlayer* player) {
    ddUpdateList_clear(&player->updateList);
    publishStage(player);
}

void ddPlayer_setImage(_ddPlayer* player, ddImage* image) {
    player->targetImage = image;
    player->screenWidth = ddImage_getWidth(image);
    player->screenHeight = ddImage_getHeight(image);
    player->bounds = ddImage_getRect(image);
    if (player->rootClip) ddPlayer_fitToScreen(player, -1);
    ddUpdateList_includeRect(&player->updateList, player->bounds);
    ddPlayer_updateDisplay(player, image);
}

bool ddPlayer_updateDisplay(_ddPlayer* player, ddImage* image, std::vector<_ddRect>* drawn) {
    const bool anyDirty = ddPlayer_updateList(player);
    if (anyDirty) {
        _ddRender* render = player->mainRender.get();
        for (const _ddRect& rect : ddUpdateList_getRects(&player->updateList)) ddImage_clearRect(image, rect);
        RenderInit(render, image);
        ddRender_saveCanvas(render);
        ddRender_ClipRect(render, &player->updateList);
        ddPlayer_drawInImage(player, image);
        ddRender_restoreCanvas(render);
    }
    if (drawn) *drawn = player->updateList.rects;
    ddPlayer_clearUpdateList(player);
    return anyDirty;
}

void ddPlayer_setUpdateBounds(_ddPlayer* player, int x, int y, int width, int height, bool expose) {
    const _ddRect old = std::exchange(player->bounds, dd_makePixelRect(x, y, width, height));
    if (expose && !ddRect_isContainRect(old, player->bounds)) exposeDifference(player, old, player->bounds);
}

void ddPlayer_setPosition(_ddPlayer* player, int x, int y, bool cutBounds) {
    player->screenX = x;
    player->screenY = y;
    if (!cutBounds) return;
    const auto hidden = [](int position) { return clampToInt32(std::max<int64_t>(-int64_t{position}, 0)); };
    ddPlayer_setUpdateBounds(player, hidden(x), hidden(y), wholePixel(ddRect_getWidth(player->bounds)),
                             wholePixel(ddRect_getHeight(player->bounds)), true);
}
