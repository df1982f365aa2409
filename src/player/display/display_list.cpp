// Placing, removing and finding the drawables of a list. Whatever walks a whole list for a script is paid for by the
// script's turn.
#include "player/display/display_list.h"

#include <utility>

#include "action/classes/button_class.h"
#include "action/classes/movie_clip_class.h"
#include "player/characters/character.h"
#include "player/display/draw_button.h"
#include "player/display/draw_clip.h"
#include "player/player.h"

namespace {

/// What making a drawable and ending it again costs a turn.
constexpr size_t kStepsPerPlacement = 32;

using Place = std::map<int, DrawablePtr>::iterator;

/// Tells a new clip or button its level. A button fills its lists before it is placed, so it has to know by then.
class Placement {
public:
    // Puts the list's level in the player's placingLevel and keeps the value found there.
    // Instantiating a character may place others in turn, so the destructor puts back the outer
    // level, not a fixed one: a placement on level 3 made during one on level 2 leaves 2 behind
    // when it ends.
    Placement(_ddPlayer* player, int level)
        : player_(player), outerLevel_(std::exchange(player->placingLevel, level)) {}
    ~Placement() { player_->placingLevel = outerLevel_; }
    Placement(const Placement&) = delete;
    Placement& operator=(const Placement&) = delete;

private:
    _ddPlayer* player_;
    int outerLevel_;
};

void unloadClip(_ddPlayer* player, _ddDrawClip* clip) {
    clip->clipFlags.set(ClipFlag::Removed);
    _ddActionMovieClip* object = clip->object.get();
    ddPlayer_removeObjectAction(player, object);
    ddActionMovieClip_releaseMovieClip(object);
    if (object && clip->parent && clip->parent->object) {
        ddActionMovieClip_removeChild(clip->parent->object.get(), object);
    }
    // Must come last, because the steps above still reach the parent's script object through this
    // link.
    clip->parent = nullptr;
}

void unloadButton(_ddPlayer* player, ddDrawButton* button) {
    button->removed = true;
    ddPlayer_removeActiveButton(player, button);
    ddDrawButton_leaveParentClip(button);
}

/// Answers the place after it.
Place removeAt(_ddPlayer* player, ddDisplayList* list, Place place) {
    // The owner is moved out before the erase, which would otherwise destroy the drawable while
    // the steps below still need it.
    DrawablePtr drawable = std::move(place->second);
    const auto next = list->byDepth.erase(place);
    // The area it last showed waits in the list until the next update pass puts it on the dirty
    // list, since by then the drawable can no longer report it.
    ddUpdateList_includeRect(&list->pending, drawable->shownBounds);

    if (drawable->clipDepth != kNoClipDepth) {
        // Starts just above the mask and stops before its clip depth: a mask at depth 3 with clip
        // depth 7 visits what lies at 4, 5 and 6.
        for (auto masked = next; masked != list->byDepth.end() && masked->first < drawable->clipDepth; ++masked) {
            if (!ScriptTurn::charge(1)) break;
            ddDrawable_setMaskDrawable(masked->second.get(), nullptr);
        }
    }

    if (auto* clip = drawableAs<_ddDrawClip>(drawable.get())) {
        // A hit test in this frame no longer finds it in the clips around it.
        if (_ddDrawClip* parent = clip->parent.get()) ddDrawClip_forgetExtent(parent);
        // Only after the parent's extent is forgotten, as this clears the link to the parent.
        unloadClip(player, clip);
        ddPlayer_addUnloadClip(player, std::move(drawable));
    } else if (auto* button = drawableAs<ddDrawButton>(drawable.get())) {
        unloadButton(player, button);
        ddPlayer_addUnloadButton(player, std::move(drawable));
    }
    // A drawable that is neither clip nor button still belongs to the local pointer and is
    // destroyed on return.
    return next;
}

}  // namespace

void ddDisplayList_clear(ddDisplayList* list) {
    // Asks for the highest depth afresh in each round and holds no iterator across the end of a
    // drawable. Nothing goes to the unload lists or to the pending rectangles here, unlike a
    // removal.
    while (!list->byDepth.empty()) {
        // Taken out first, so that the list is whole while the drawable ends.
        const auto ending = list->byDepth.extract(std::prev(list->byDepth.end()));
    }
}

void dd_destroyDisplayList(ddDisplayList* list) {
    ddDisplayList_clear(list);
    delete list;
}

DisplayListPtr dd_newDisplayList() { return DisplayListPtr(new ddDisplayList); }

_ddDrawable* ddDisplayList_addCharacter(_ddPlayer* player, ddDisplayList* list, ddCharacter* character, int depth,
                                        int clipDepth) {
    // A list exactly at the depth ceiling still takes drawables, one beyond it does not. These
    // tests come before the charge, so a placement refused here costs the turn nothing.
    if (list->level > limits::kTreeDepth || player->liveDrawables >= limits::kLiveDrawables) return nullptr;
    if (!ScriptTurn::charge(kStepsPerPlacement)) return nullptr;

    // Lives until the function returns, so the level also holds while the drawable is put in the
    // list.
    const Placement placement(player, list->level);
    DrawablePtr drawable = ddCharacter_instantiate(player, character);
    if (!drawable) return nullptr;
    drawable->character = shareCharacter(character);
    return ddDisplayList_addDrawable(player, list, std::move(drawable), depth, clipDepth);
}

_ddDrawable* ddDisplayList_addDrawable(_ddPlayer* player, ddDisplayList* list, DrawablePtr drawable, int depth,
                                       int clipDepth) {
    // Finds either the occupant of the depth or the place to insert before. If an occupant is
    // removed, the place after it serves as the hint instead.
    auto place = list->byDepth.lower_bound(depth);
    if (place != list->byDepth.end() && place->first == depth) place = removeAt(player, list, place);
    // The stored depth has to equal the map's key, because removal looks a drawable up by it.
    drawable->depth = depth;
    drawable->clipDepth = clipDepth;
    drawable->tally.count(player->liveDrawables);
    return list->byDepth.emplace_hint(place, depth, std::move(drawable))->second.get();
}

void ddDisplayList_removeDrawable(_ddPlayer* player, ddDisplayList* list, _ddDrawable* drawable) {
    const auto place = list->byDepth.find(drawable->depth);
    // The depth alone is not enough: another drawable may hold it in this list, and that one must
    // stay.
    if (place != list->byDepth.end() && place->second.get() == drawable) removeAt(player, list, place);
}

void ddDisplayList_removeDrawableAtLevel(_ddPlayer* player, ddDisplayList* list, int depth) {
    const auto place = list->byDepth.find(depth);
    if (place != list->byDepth.end()) removeAt(player, list, place);
}

void ddDisplayList_clearUnmarked(_ddPlayer* player, ddDisplayList* list) {
    // From the top down, which is mostly newest first: the order in which the parent's properties are quickest to find.
    for (auto place = list->byDepth.end(); place != list->byDepth.begin();) {
        _ddDrawable* drawable = (--place)->second.get();
        const bool stays = ddDrawable_getMark(drawable) || ddDrawClip_isDynamic(drawable);
        ddDrawable_clearMark(drawable);
        // The place after the removed one is the right one to go on from, as the loop steps back
        // first. With depths 1, 2 and 5, removing 2 gives 5, and the next step reaches 1.
        if (!stays) place = removeAt(player, list, place);
    }
}

_ddDrawable* ddDisplayList_drawableAtLevel(const ddDisplayList* list, int depth) {
    const auto place = list->byDepth.find(depth);
    return place == list->byDepth.end() ? nullptr : place->second.get();
}

_ddDrawable* ddDisplayList_getFirst(const ddDisplayList* list) {
    return list->byDepth.empty() ? nullptr : list->byDepth.begin()->second.get();
}

// The pointers do not own anything, so an entry dangles once its drawable is destroyed.
std::vector<_ddDrawable*> ddDisplayList_getDrawables(const ddDisplayList* list) {
    std::vector<_ddDrawable*> drawables;
    for (const auto& [depth, drawable] : list->byDepth) drawables.push_back(drawable.get());
    return drawables;
}

void ddDisplayList_swapDepths(ddDisplayList* list, int depth1, int depth2) {
    const auto first = list->byDepth.find(depth1);
    const auto second = list->byDepth.find(depth2);
    if (first == list->byDepth.end() || second == list->byDepth.end()) return;
    // The owners change places while the keys stay, so each depth is then rewritten from its key.
    // The clip depth is left alone and travels with its drawable.
    std::swap(first->second, second->second);
    for (const auto& place : {first, second}) {
        place->second->depth = place->first;
        ddDrawable_setNeedsUpdate(place->second.get());
    }
}

_ddRect ddDisplayList_getRect(const ddDisplayList* list) {
    // The answer to the charge is ignored, so the extent is complete even when the turn has no
    // work left.
    ScriptTurn::charge(list->byDepth.size());
    _ddRect extent;
    for (const auto& [depth, drawable] : list->byDepth) extent = ddRect_containRect(extent, drawable->getRect());
    return extent;
}

// Answers only whether something is hit, so it stops at the first hit from the lowest depth up.
// Clip depths are not looked at.
bool ddDisplayList_hitTest(const _ddMatrix& matrix, const ddDisplayList* list, int x, int y) {
    for (const auto& [depth, drawable] : list->byDepth) {
        if (ddDrawable_hitTest(matrix, drawable.get(), x, y)) return true;
    }
    return false;
}

void ddDisplayList_unlink(_ddPlayer* player, ddDisplayList* list, ddUpdateList* changes) {
    // These bounds date from the last update pass and so cover what the list showed then. The
    // drawables stay in the list.
    ddUpdateList_includeRect(changes, list->bounds);
    for (const auto& [depth, drawable] : list->byDepth) ddDrawable_unlink(player, drawable.get(), changes);
}

void ddDisplayList_recalcMatrices(const ddDisplayList* list) {
    ScriptTurn::charge(list->byDepth.size());
    for (const auto& [depth, drawable] : list->byDepth) {
        // Goes down through clips only. Each clip multiplies its matrix with its parent's global
        // one, so the parent's must be up to date before this is called.
        if (auto* clip = drawableAs<_ddDrawClip>(drawable.get())) ddDrawClip_recalcMatrices_traversal(clip);
    }
}

void ddDisplayList_setMaskDrawable(const ddDisplayList* list, _ddDrawable* mask) {
    for (const auto& [depth, drawable] : list->byDepth) ddDrawable_setMaskDrawable(drawable.get(), mask);
}
