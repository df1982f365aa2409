// Placing children in a clip, for its timeline and for scripts, and putting one clip in another's place.
#include <string>

#include "action/classes/button_class.h"
#include "action/classes/movie_clip_class.h"
#include "action/classes/text_field_binding.h"
#include "player/characters/movie_clip.h"
#include "player/display/draw_button.h"
#include "player/display/draw_clip.h"
#include "player/player.h"
#include "player/text/draw_text_field.h"

namespace {

// A null drawable or one that is not a clip counts as not having the flag, so callers need no type
// check first. The type must be tested before the cast, which is only valid for a clip.
bool hasClipFlag(const _ddDrawable* drawable, ClipFlag flag) {
    return drawable && drawable->type == DrawableType::Clip &&
           static_cast<const _ddDrawClip*>(drawable)->clipFlags.has(flag);
}

// Without a name the depth makes one: depth 5 gives "inst5". A name that is given is kept, even an
// empty one.
ScriptText instanceName(std::optional<std::string_view> name, int depth) {
    return name ? ScriptText(*name) : ScriptText("inst" + std::to_string(depth));
}

// A given object changes hands: both links are set, and its name is left as it is. Otherwise the
// child gets an object of its own, which is the only case that uses `name`. The parent link is set
// before the matrices are recalculated.
void adoptClip(_ddDrawClip* parent, _ddDrawClip* child, const ScriptText& name, _ddActionMovieClip* object) {
    if (object) {
        child->object = object;
        object->clip = child;
    } else {
        child->object = dd_newActionMovieClip(parent->player, child);
        ddActionMovieClip_setName(child->object.get(), name);
    }
    // Both branches have given the child an object by now. A parent without a script object simply
    // does not list the child.
    if (parent->object) ddActionMovieClip_addChild(parent->object.get(), child->object.get());
    child->parent = parent;
    ddDrawClip_recalcMatrices(child);
}

// A button gets a new script object each time. The `object` that ddDrawClip_addDisplayItem may
// receive is for clips only.
void adoptButton(_ddDrawClip* parent, ddDrawButton* button, const ScriptText& name) {
    ddDrawButton_setParentClip(button, parent);
    button->object = dd_newActionButton(button);
    ddActionButton_setName(button->object.get(), name);
    if (parent->object) ddActionMovieClip_addButtonChild(parent->object.get(), button->object.get());
}

/// Before its first step.
_ddDrawClip* placeDynamicClip(_ddPlayer* player, ddMovieClip* definition, _ddDrawClip* parent, std::string_view name,
                              int depth) {
    // This comes before the replacement, so that a call without a definition does not clear the
    // depth.
    if (!player || !definition || !parent) return nullptr;
    auto* clip = drawableAs<_ddDrawClip>(
        ddDrawClip_replaceDisplayItem(player, parent, definition, depth, name, kNoClipDepth, nullptr));
    // ddDrawClip_removeMovieclip refuses clips without this mark.
    if (clip) ddDrawClip_setDynamic(clip);
    return clip;
}

// The matrix is passed separately because ddDrawClip_replaceDefinition brings a new one, while the
// colour transform is taken from the source either way.
void copyLooks(_ddDrawClip* clip, const _ddDrawClip* source, const _ddMatrix& matrix) {
    ddDrawable_setMatrix(clip, matrix);
    ddDrawable_setCXform(clip, source->cxform, true);
}

// This sets the event table of the new clip and registers its listeners, so it has to run before
// the first step, which queues the load scripts. Unload, press and release scripts are not
// included; ddDrawClip_replaceDefinition copies those itself.
void copyEvents(_ddDrawClip* clip, const _ddDrawClip* source) {
    clip->onLoad = source->onLoad;
    clip->onEnd = source->onEnd;
    ddDrawClip_registerEventHandlers(clip->player, clip, source->clipEvents);
}

/// False for a root and for a removed clip.
bool isChildOfItsParent(const _ddDrawClip* clip) {
    // The parent pointer alone does not tell, since a clip may have left the list and still have
    // it. What counts is that the parent's list holds this very clip at its depth.
    return clip && clip->parent && ddDisplayList_drawableAtLevel(&clip->parent->displayList, clip->depth) == clip;
}

/// Puts an instance of the definition in the old clip's place, behind the same script object. The old clip stays
/// readable on the unload list.
_ddDrawClip* succeed(_ddDrawClip* old, ddMovieClip* definition) {
    _ddPlayer* player = old->player;
    // This takes in the children too, and runs while the old clip still has them.
    ddDrawClip_stopAllSounds(player, old);
    old->keepProperties = true;
    old->handlersRegistered = false;

    // The object goes to the new clip together with the old depth, name and clip depth, so scripts
    // that hold the object reach the successor.
    _ddActionMovieClip* object = old->object.get();
    auto* clip = drawableAs<_ddDrawClip>(ddDrawClip_replaceDisplayItem(
        player, old->parent.get(), definition, old->depth, object->name.view(), old->clipDepth, object));
    if (!clip) {
        // No clip takes over, so the handlers of the old one are removed from the player's set
        // here.
        ddEventHandlerSet_removeHandlers(&player->handlers, old);
        return nullptr;
    }
    // The mark carries over, so a clip that scripts could remove stays removable after a load.
    if (ddDrawClip_isDynamic(old)) ddDrawClip_setDynamic(clip);
    ddDrawClip_setExtern(clip, shareCharacter(ddDrawClip_getOriginalMovieClip(old)));
    return clip;
}

enum class Unloading : bool { No, Yes };

// The order matters: the old handlers go, the successor is placed, it gets looks and events, the
// scripts are queued, and only then does it take its first step. A missing definition, a root or a
// removed clip leaves everything as it was.
void loadInto(_ddDrawClip* old, ddMovieClip* definition, Unloading unloading) {
    if (!definition || !isChildOfItsParent(old)) return;
    _ddPlayer* player = old->player;
    const BusyScope busy(player);
    ddPlayer_removeClipEventHandlers(player, old);
    _ddDrawClip* clip = succeed(old, definition);
    if (!clip) return;

    // The old clip is off the stage but still readable, so its properties can be copied from it.
    copyLooks(clip, old, old->matrix);
    ddDrawClip_setFollowing(clip, ddDrawClip_isFollowing(old));
    copyEvents(clip, old);
    // Only now: taking the old clip off the stage dropped all that was queued for the object.
    if (unloading == Unloading::Yes) ddDrawClip_scheduleUnloadAction(player, old);
    // Loading and unloading both queue the data scripts, after the unload scripts if there are
    // any.
    ddDrawClip_scheduleOndataAction(player, old);
    ddMovieClip_PreTreatment(definition, clip->matrix, clip->cxform, player->theme, true);
    // The first step queues the frame actions and load scripts, which therefore land behind the
    // scripts queued above.
    ddDrawClip_step(player, clip);
}

}  // namespace

_ddDrawable* ddDrawClip_addDisplayItem(_ddPlayer* player, _ddDrawClip* clip, ddCharacter* character, int depth,
                                       std::optional<std::string_view> name, int clipDepth,
                                       _ddActionMovieClip* object) {
    if (!clip || !character) return nullptr;
    // The reference is weak because giving the child its object and name may remove it again. The
    // caller then gets null instead of a dangling pointer.
    const Weak<_ddDrawable> placed =
        ddDisplayList_addCharacter(player, &clip->displayList, character, depth, clipDepth);
    if (auto* child = drawableAs<_ddDrawClip>(placed.get())) {
        adoptClip(clip, child, instanceName(name, depth), object);
    } else if (auto* button = drawableAs<ddDrawButton>(placed.get())) {
        adoptButton(clip, button, instanceName(name, depth));
    } else if (auto* field = drawableAs<ddDrawTextField>(placed.get()); field && clip->object) {
        // An unnamed text field gets an empty name, not a made-up one, and it is bound only if the
        // clip has a script object.
        ddActionMovieClip_addTextField(player, clip->object.get(), field, name.value_or(""));
    }
    return placed.get();
}

_ddDrawable* ddDrawClip_replaceDisplayItem(_ddPlayer* player, _ddDrawClip* clip, ddCharacter* character, int depth,
                                           std::optional<std::string_view> name, int clipDepth,
                                           _ddActionMovieClip* object) {
    if (!clip) return nullptr;
    // The depth is cleared before anything new is placed, so a null character leaves it empty and
    // the call returns null.
    ddDisplayList_removeDrawableAtLevel(player, &clip->displayList, depth);
    _ddDrawable* placed = ddDrawClip_addDisplayItem(player, clip, character, depth, name, clipDepth, object);
    if (placed) ddDrawable_setMark(placed);
    // The extent is forgotten even when nothing was placed, because the removal may have changed
    // it.
    ddDrawClip_forgetExtent(clip);
    return placed;
}

// The copy starts from the source's original definition and takes its matrix, colours and events,
// but not its play head.
_ddDrawClip* ddDrawClip_duplicateClip(_ddPlayer* player, _ddDrawClip* source, _ddDrawClip* parent,
                                      std::string_view name, int depth) {
    if (!source) return nullptr;
    const BusyScope busy(player);
    _ddDrawClip* clip = placeDynamicClip(player, ddDrawClip_getOriginalMovieClip(source), parent, name, depth);
    if (!clip) return nullptr;
    copyLooks(clip, source, source->matrix);
    copyEvents(clip, source);
    ddDrawClip_step(player, clip);
    return clip;
}

_ddDrawClip* ddDrawClip_attachMovie(_ddPlayer* player, ddCharacter* symbol, _ddDrawClip* parent, std::string_view name,
                                    int depth) {
    const BusyScope busy(player);
    _ddDrawClip* clip = placeDynamicClip(player, characterAs<ddMovieClip>(symbol), parent, name, depth);
    if (clip) ddDrawClip_step(player, clip);
    return clip;
}

_ddDrawClip* ddDrawClip_createEmptyMovieClip(_ddPlayer* player, _ddDrawClip* parent, std::string_view name, int depth) {
    if (name.empty()) return nullptr;
    // The temporary owner of the empty definition lives only to the end of this statement, so the
    // clip has to hold its own share by then.
    _ddDrawClip* clip = ddDrawClip_attachMovie(player, dd_newMovieClip(nullptr).get(), parent, name, depth);
    if (clip) ddDrawClip_setExtern(clip, nullptr);
    return clip;
}

void ddDrawClip_doLoadMovie(_ddPlayer* player, const MovieClipPtr& definition, _ddActionMovieClip* object) {
    if (player && object) loadInto(object->clip.get(), definition.get(), Unloading::No);
}

// Unlike a load, this queues no unload or data scripts, takes the matrix from the caller, and
// carries over visibility, mask and the remaining handlers.
void ddDrawClip_replaceDefinition(_ddDrawClip* old, const MovieClipPtr& definition, const _ddMatrix& matrix) {
    if (!isChildOfItsParent(old)) return;
    const BusyScope busy(old->player);
    _ddDrawClip* clip = succeed(old, definition.get());
    if (!clip) return;

    copyLooks(clip, old, matrix);
    // The matrix that a timeline has for this place does not fit the new definition.
    ddDrawClip_setFollowing(clip, false);
    ddDrawClip_setVisible(clip, ddDrawClip_isVisible(old));
    clip->mask = old->mask;
    copyEvents(clip, old);
    clip->onUnload = old->onUnload;
    clip->onPress = old->onPress;
    clip->onRelease = old->onRelease;
    // This must precede the step, which would otherwise queue the load scripts for content that
    // scripts regard as the same clip.
    clip->onLoadPending = false;
    ddDrawClip_step(old->player, clip);
}

// Unloading is loading an empty definition, so the object and its place remain. The result is 0
// even if the clip was not in its parent's list.
int ddDrawClip_unloadMovie(_ddPlayer* player, _ddActionMovieClip* object) {
    if (!player || !object) return -1;
    loadInto(object->clip.get(), dd_newMovieClip(nullptr).get(), Unloading::Yes);
    return 0;
}

int ddDrawClip_removeMovieclip(_ddPlayer* player, _ddActionMovieClip* object) {
    if (!player || !object || !object->clip) return -1;
    _ddDrawClip* clip = object->clip.get();
    // A clip that the timeline placed, or one without a parent, stays where it is, and the result
    // is still 0. Only a missing player, object or clip gives -1.
    if (!ddDrawClip_isDynamic(clip) || !clip->parent) return 0;
    // Sounds and extent are dealt with while the clip is still linked into its parent's list.
    ddDrawClip_stopSounds(clip->player, clip);
    ddDrawClip_forgetExtent(clip);
    ddDisplayList_removeDrawable(clip->player, &clip->parent->displayList, clip);
    return 0;
}

void ddDrawClip_swapDepths(_ddDrawClip* clip, int depth) {
    if (!isChildOfItsParent(clip)) return;
    ddDisplayList_swapDepths(&clip->parent->displayList, clip->depth, depth);
    // A new depth may put it under a mask, or out from under one.
    ddDrawClip_forgetExtent(clip);
}

bool ddDrawClip_isDynamic(const _ddDrawable* drawable) { return hasClipFlag(drawable, ClipFlag::Dynamic); }
bool ddDrawClip_isExtern(const _ddDrawable* drawable) { return hasClipFlag(drawable, ClipFlag::Extern); }

void ddDrawClip_setExtern(_ddDrawClip* clip, MovieClipPtr replacedDefinition) {
    clip->clipFlags.set(ClipFlag::Extern);
    clip->replacedDefinition = std::move(replacedDefinition);
}
