// One frame of a player, and the lists that it works through. A script may add to any list, or empty it, in the middle
// of a walk, so the walks go by index.
#include <algorithm>
#include <utility>

#include "action/classes/movie_clip_class.h"
#include "action/context.h"
#include "action/interpreter/interpreter.h"
#include "player/display/draw_button.h"
#include "player/display/draw_clip.h"
#include "player/player.h"
#include "player/sound/sound_mixer.h"

namespace {

/// An outermost context that is the player's current one for as long as it lives.
class CurrentContext {
public:
    CurrentContext(_ddPlayer* player, _ddActionObject* scope)
        : context_(player, scope), outer_(std::exchange(player->currentContext, &context_)) {}
    ~CurrentContext() { context_.player->currentContext = outer_; }
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;

private:
    _ddActionContext context_;
    _ddActionContext* outer_;
};

void dropInactiveClips(ClipList& clips) {
    size_t kept = 0;
    for (const Weak<_ddDrawClip>& entry : clips) {
        _ddDrawClip* clip = entry.get();
        if (!clip) continue;
        if (clip->clipFlags.has({ClipFlag::StopRequested, ClipFlag::Removed})) {
            clip->clipFlags.clear(ClipFlag::Playing);
            continue;
        }
        if (clips[kept] != clip) clips[kept] = clip;
        clip->activeIndex = kept++;
    }
    clips.resize(kept);
}

void destroyUnloaded(_ddPlayer* player) {
    for (DrawablePtr& drawable : player->unloadList) {
        // Its list has the area on record already, in the right coordinates.
        ddDrawable_unlink(player, drawable.get(), &player->discardedList);
        drawable.reset();
    }
    player->unloadList.clear();
    ddUpdateList_clear(&player->discardedList);
}

void replaceHandler(ddEventHandlerList* list, _ddDrawClip* clip, ActionPtr actions) {
    ddEventHandler_removeHandler(list, clip);
    if (actions) ddEventHandler_addHandler(list, clip, std::move(actions));
}

}  // namespace

void ddPlayer_step(_ddPlayer* player) {
    const BusyScope busy(player);
    const ClipList& clips = player->activeClips;
    const uint32_t generation = player->generation;

    ddSoundMixer_clearStreamBlocks(player->soundMixer.get());
    for (const Weak<_ddDrawClip>& clip : clips) {
        if (clip) ddDrawClip_advancePlayhead(player, clip.get());
    }
    ddEventHandler_scheduleActions(player, &player->handlers.enterFrame);
    for (size_t i = 0; i < clips.size() && player->generation == generation; ++i) {
        if (clips[i] && ddDrawClip_isOnStage(clips[i].get())) ddDrawClip_step(player, clips[i].get());
    }
}

_ddActionValue ddPlayer_runFrameAction(_ddPlayer* player, ActionPtr block, _ddActionObject* target) {
    const CurrentContext context(player, target);
    ddActionContext_setAction(player->currentContext, std::move(block));
    ddAction_preloadRegisters(player->currentContext);
    return ddActionContext_execute(player, &player->currentContext);
}

int ddPlayer_executeFrameActions(_ddPlayer* player) {
    const BusyScope busy(player);
    while (std::optional<ActionQueue::Entry> entry = player->frameActions.pop()) {
        const _ddActionValue result = ddPlayer_runFrameAction(player, std::move(entry->block), entry->target.get());
        if (result.tag() == ValueTag::Breakpoint) break;
    }
    player->frameActions.clear();
    if (player->busyScopes > 1) return 0;

    dropInactiveClips(player->activeClips);
    destroyUnloaded(player);
    player->registers.fill(ddNullValue);
    return 0;
}

void ddPlayer_executeOnEndActions(_ddPlayer* player) {
    const BusyScope busy(player);
    ClipList& clips = player->endOfFrameClips;
    for (size_t i = 0; i < clips.size(); ++i) {
        const _ddDrawClip* clip = clips[i].get();
        if (clip && clip->onEnd && ddDrawClip_isOnStage(clip)) {
            ddAction_execute(player, clip->onEnd, clip->object.get());
        }
    }
    clips.clear();
}

void ddPlayer_addEndOfFrameClip(_ddPlayer* player, _ddDrawClip* clip) {
    // An onEnd that jumps to the last frame again would go on adding for ever.
    if (player->endOfFrameClips.size() < limits::kLiveDrawables) {
        ddPlayer_addItemToList(&player->endOfFrameClips, clip);
    }
}

void ddPlayer_addItemToList(ClipList* list, _ddDrawClip* clip) { list->emplace_back(clip); }

void ddPlayer_insertListItemAfter(ClipList* list, size_t count, _ddDrawClip* clip) {
    list->emplace(list->begin() + static_cast<ptrdiff_t>(std::min(count, list->size())), clip);
}

void ddPlayer_removeItemFromList(ClipList* list, const _ddDrawClip* clip) {
    const auto found = std::find(list->begin(), list->end(), clip);
    if (found != list->end()) *found = nullptr;
}

void ddPlayer_addActiveClip(_ddPlayer* player, _ddDrawable* drawable) {
    auto* clip = drawableAs<_ddDrawClip>(drawable);
    if (!clip) return;
    clip->activeIndex = player->activeClips.size();
    ddPlayer_addItemToList(&player->activeClips, clip);
}

void ddPlayer_removeActiveClip(_ddPlayer* player, _ddDrawable* drawable) {
    const auto* clip = drawableAs<_ddDrawClip>(drawable);
    ClipList& clips = player->activeClips;
    if (clip && clip->activeIndex < clips.size() && clips[clip->activeIndex] == clip) {
        clips[clip->activeIndex] = nullptr;
    }
}

void ddPlayer_removeActiveButton(_ddPlayer* player, _ddDrawable* button) {
    if (player->activeButton == drawableAs<ddDrawButton>(button)) player->activeButton = nullptr;
}

void ddPlayer_addUnloadClip(_ddPlayer* player, DrawablePtr clip) {
    if (clip->type == DrawableType::Clip) player->unloadList.push_back(std::move(clip));
}

void ddPlayer_addUnloadButton(_ddPlayer* player, DrawablePtr button) {
    if (button->type == DrawableType::Button) player->unloadList.push_back(std::move(button));
}

void ddPlayer_addFrameAction(_ddPlayer* player, const ActionPtr& chain, _ddActionObject* target) {
    if (!target || target->isStatic()) return;
    for (const ActionPtr* block = &chain; *block; block = &dd_NextAction(block->get())) {
        if (player->frameActions.size() >= limits::kQueuedActionsPerTurn || !ScriptTurn::chargeQueuedAction()) return;
        player->frameActions.push(*block, target);
    }
}

void ddPlayer_removeObjectAction(_ddPlayer* player, const _ddActionObject* object) {
    if (object) player->frameActions.drop(object);
}

void ddPlayer_registerMouseDownListener(_ddPlayer* player, _ddDrawClip* clip, ActionPtr actions) {
    ddEventHandler_addHandler(&player->handlers.mouseDown, clip, std::move(actions));
}

void ddPlayer_registerMouseUpListener(_ddPlayer* player, _ddDrawClip* clip, ActionPtr actions) {
    ddEventHandler_addHandler(&player->handlers.mouseUp, clip, std::move(actions));
}

void ddPlayer_registerKeyDownListener(_ddPlayer* player, _ddDrawClip* clip, ActionPtr actions) {
    ddEventHandler_addHandler(&player->handlers.keyDown, clip, std::move(actions));
}

void ddPlayer_registerKeyUpListener(_ddPlayer* player, _ddDrawClip* clip, ActionPtr actions) {
    ddEventHandler_addHandler(&player->handlers.keyUp, clip, std::move(actions));
}

void ddPlayer_registerEnterFrameListener(_ddPlayer* player, _ddDrawClip* clip, ActionPtr actions) {
    ddEventHandler_addHandler(&player->handlers.enterFrame, clip, std::move(actions));
}

void ddPlayer_registerPressListener(_ddPlayer* player, _ddDrawClip* clip, ActionPtr actions) {
    replaceHandler(&player->handlers.press, clip, std::move(actions));
}

void ddPlayer_registerReleaseListener(_ddPlayer* player, _ddDrawClip* clip, ActionPtr actions) {
    replaceHandler(&player->handlers.release, clip, std::move(actions));
}

void ddPlayer_removeEnterFrameListener(_ddPlayer* player, _ddDrawClip* clip) {
    ddEventHandler_removeHandler(&player->handlers.enterFrame, clip);
}

void ddPlayer_removeClipEventHandlers(_ddPlayer* player, _ddDrawClip* clip) {
    if (std::exchange(clip->handlersRegistered, false)) ddEventHandlerSet_removeHandlers(&player->handlers, clip);
}
