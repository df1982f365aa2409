// Placing a clip may run its init action, and that may change the very list or send its owner to another frame. So a
// replay finds its place again after every placement, and gives up once its frame is no longer the one to show.
#include "player/display/timeline_replay.h"

#include <optional>

#include "action/classes/movie_clip_class.h"
#include "player/characters/movie_clip.h"
#include "player/display/draw_clip.h"
#include "player/display/draw_morph.h"
#include "player/player.h"
#include "player/sound/sound_mixer.h"

namespace {

/// True when the drawable's extent may have changed.
bool applyItem(_ddDrawable* drawable, const _ddTimelineItem& item) {
    const _ddMatrix before = drawable->matrix;
    ddDrawable_setMatrix(drawable, item.matrix);
    ddDrawable_setCXform(drawable, item.cxform, true);
    bool changed = drawable->matrix != before;
    if (auto* morph = drawableAs<_ddDrawMorph>(drawable)) {
        changed |= morph->ratio != item.ratio;
        ddDrawMorph_setRatio(morph, item.ratio);
    }
    ddDrawable_setMark(drawable);
    return changed;
}

/// A clip, as replay sees it.
struct ClipOwner {
    _ddDrawClip* clip;
    int frame = clip->playHead;

    ddDisplayList* list() const { return &clip->displayList; }
    bool wantsFrame() const { return clip->playHead == frame && ddDrawClip_isOnStage(clip); }
    /// A hit test in this frame sees what the timeline has just done.
    void changed() const { ddDrawClip_forgetExtent(clip); }

    static bool matches(_ddDrawable* drawable, const _ddTimelineItem& item) {
        const auto* child = drawableAs<_ddDrawClip>(drawable);
        if (!child) return drawable->character.get() == item.character;
        if (ddDrawClip_getOriginalMovieClip(child) != item.character) return false;
        return !item.name || (child->object && child->object->name.view() == *item.name);
    }

    void place(const _ddTimelineItem& item) const {
        _ddPlayer* player = clip->player;
        const auto name = item.name ? std::optional<std::string_view>(*item.name) : std::nullopt;
        _ddDrawable* placed =
            ddDrawClip_addDisplayItem(player, clip, item.character, item.depth, name, item.clipDepth, nullptr);
        if (!placed) return;
        applyItem(placed, item);

        auto* child = drawableAs<_ddDrawClip>(placed);
        if (!child) return;
        ddTimelineItem_registerEventHandlers(player, &item, child);
        ddDrawClip_step(player, child);
        if (ddDrawClip_getTotalFrames(child) == 1) ddDrawClip_stop(player, child);
    }
};

/// A button, as replay sees it.
struct ButtonOwner {
    ddDrawButton* button;
    ButtonFrame state = button->state;

    ddDisplayList* list() const { return &button->stateList; }
    bool wantsFrame() const { return button->state == state; }
    void changed() const { ddDrawButton_forgetExtent(button); }

    static bool matches(const _ddDrawable* drawable, const _ddTimelineItem& item) {
        return !item.character || drawable->character.get() == item.character;
    }

    void place(const _ddTimelineItem& item) const {
        _ddPlayer* player = button->player;
        _ddDrawable* placed = ddDrawButton_addDisplayItem(player, button, item.character, item.depth, item.clipDepth);
        if (!placed) return;
        if (auto* clip = drawableAs<_ddDrawClip>(placed)) ddTimelineItem_registerEventHandlers(player, &item, clip);
        applyItem(placed, item);
    }
};

void markItems(ddDisplayList* list, std::span<const _ddTimelineItem> items) {
    for (const _ddTimelineItem& item : items) {
        if (_ddDrawable* drawable = ddDisplayList_drawableAtLevel(list, item.depth)) ddDrawable_setMark(drawable);
    }
}

template <class Owner>
void replay(_ddPlayer* player, const Owner& owner, const _ddTimelineFrame* frame) {
    const BusyScope busy(player);
    // Init actions can start a replay within a replay at any level, so the level alone does not bound the stack.
    const Nesting nesting(player->nestedPlacements, limits::kTreeDepth + 1);
    ddDisplayList* list = owner.list();
    if (!frame || !nesting || !ScriptTurn::charge(frame->items.size() + list->byDepth.size())) return;

    const std::span<const _ddTimelineItem> items = ddTimelineFrame_getItems(frame);
    const uint32_t generation = player->generation;
    bool placedAny = false;
    bool moved = false;
    // A placement may run scripts, and a hit test among them works out the bounds that the owner forgot. Each
    // placement after that has to forget them again, or a later hit test would not see it.
    std::optional<uint32_t> forgottenAt;
    const auto forgetSinceBounds = [&] {
        if (forgottenAt == player->boundsPasses) return;
        owner.changed();
        forgottenAt = player->boundsPasses;
    };
    auto place = list->byDepth.begin();
    for (const _ddTimelineItem& item : items) {
        while (place != list->byDepth.end() && place->first < item.depth) ++place;
        if (place != list->byDepth.end() && place->first == item.depth) {
            if (Owner::matches(place->second.get(), item)) {
                moved |= applyItem(place->second.get(), item);
                continue;
            }
            ddDisplayList_removeDrawableAtLevel(player, list, item.depth);
        }
        forgetSinceBounds();
        owner.place(item);
        if (!owner.wantsFrame() || player->generation != generation) return;
        placedAny = true;
        place = list->byDepth.lower_bound(item.depth);
    }
    // A script that asks for bounds runs an update pass, and that uses the marks up.
    if (placedAny) markItems(list, items);
    const size_t kept = list->byDepth.size();
    ddDisplayList_clearUnmarked(player, list);
    // Bounds worked out by the last placement's scripts lack what it placed.
    if (moved || list->byDepth.size() != kept || (forgottenAt && forgottenAt != player->boundsPasses)) owner.changed();
}

}  // namespace

void ddTimeline_updateClipDisplay(_ddPlayer* player, const _ddTimeline* timeline, _ddDrawClip* clip) {
    replay(player, ClipOwner{clip}, ddTimeline_getFrame(timeline, clip->playHead));
}

void ddTimeline_updateButtonDisplay(_ddPlayer* player, const _ddTimeline* timeline, ddDrawButton* button,
                                    ButtonFrame state) {
    replay(player, ButtonOwner{button}, ddTimeline_getFrame(timeline, static_cast<int>(state)));
}

void ddTimelineItem_registerEventHandlers(_ddPlayer* player, const _ddTimelineItem* item, _ddDrawClip* clip) {
    ddDrawClip_registerEventHandlers(player, clip, item->clipActions);
}

void ddTimeline_playFrameSounds(_ddPlayer* player, const _ddTimeline* timeline, _ddDrawClip* clip) {
    const _ddTimelineFrame* frame = ddTimeline_getFrame(timeline, clip->playHead);
    _ddSoundMixer* mixer = player->soundMixer.get();
    if (!frame || !mixer) return;
    if (frame->streamBlock) ddSoundMixer_playSoundStreamBlock(mixer, clip, frame->streamBlock);

    // The stops come first, so that a frame which stops a sound and starts it again is heard.
    for (ddSoundInstance* instance = frame->soundInstances.get(); instance; instance = instance->next.get()) {
        if (!ScriptTurn::charge(limits::kPlayingSounds)) return;
        if (!instance->sound) {
            instance->sound = ddMovieClip_shareSound(clip->definition.get(), static_cast<int>(instance->soundId));
        }
        if (instance->stop) ddSoundMixer_stopSoundInstance(mixer, instance);
    }
    for (const auto* instance = &frame->soundInstances; *instance; instance = &(*instance)->next) {
        if (!(*instance)->stop) ddSoundMixer_playSoundInstance(mixer, clip, *instance);
    }
}

void ddTimeline_scheduleActions(_ddPlayer* player, const _ddTimeline* timeline, _ddActionObject* object, int frame) {
    if (const _ddTimelineFrame* record = ddTimeline_getFrame(timeline, frame)) {
        ddPlayer_addFrameAction(player, ddTimelineFrame_getActions(record), object);
    }
}
