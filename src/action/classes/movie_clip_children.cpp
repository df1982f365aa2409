// The MovieClip members that make, remove, restack and mask clips.
#include "action/classes/movie_clip_members.h"
#include "action/function.h"
#include "action/script_turn.h"
#include "player/characters/movie_clip.h"
#include "player/display/display_list.h"
#include "player/display/draw_clip.h"

namespace {

/// Where "getNextHighestDepth" gives up.
constexpr int kDepthSearchEnd = 1 << 20;

// The order matters: the prototype goes on first and the init properties next, so the constructor
// already finds its class's methods and the caller's values on the object. When initObject holds
// no object, the copy is skipped and the constructor still runs.
void constructAttachedClip(_ddPlayer* player, _ddActionObject* object, _ddActionFunction* constructor,
                           const _ddActionValue& initObject) {
    ddActionObject_setPrototype(object, ddActionFunction_getPrototype(constructor));
    if (const _ddActionObject* source = heldObject(initObject)) ddActionObject_copyProperties(object, source);
    ddActionObject_callFunction2(player, object, constructor, {}, CallKind::Constructor);
}

_ddActionValue ddActionMovieClip_attachMovie(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    if (args.count() < 3) return ddNullValue;
    const ScriptText linkageName = args.textAt(0);
    const ScriptText name = args.textAt(1);
    _ddDrawClip* parent = displayClipOf(self);
    if (!parent) return ddNullValue;

    // The symbol comes from the definition of the parent's own root. A root without one, or an
    // unknown linkage name, gives null before anything is placed.
    const ddMovieClip* library = ddDrawClip_getSelfRoot(parent)->definition.get();
    ddCharacter* symbol = nullptr;
    _ddActionFunction* registeredClass = nullptr;
    if (!library || !ddMovieClip_findLibrarySymbol(library, linkageName, &symbol, &registeredClass)) return ddNullValue;
    // A strong reference, since the lookup gives a bare pointer and the constructor must outlive
    // both the attach and its own run, in which a script could bind another class to the symbol.
    const Ref<_ddActionFunction> constructor = registeredClass;

    _ddPlayer* player = parent->player;
    _ddActionValue attached = clipValue(ddDrawClip_attachMovie(player, symbol, parent, name, args.intAt(2)));
    // Movies rely on the init object being ignored for a symbol without a class.
    if (constructor && attached.isObject()) {
        constructAttachedClip(player, heldObject(attached), constructor.get(), args[3]);
    }
    // The answer is the object taken before the constructor ran, even if that script has removed
    // the clip again.
    return attached;
}

_ddActionValue ddActionMovieClip_duplicateMovieClip(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 2);
    const ScriptText name = args.textAt(0);
    _ddDrawClip* clip = displayClipOf(self);
    if (!clip) return ddNullValue;
    // The clip's own parent is passed on, so the copy is asked for beside the original and not
    // inside it.
    return clipValue(ddDrawClip_duplicateClip(clip->player, clip, clip->parent.get(), name, args.intAt(1)));
}

_ddActionValue ddActionMovieClip_createEmptyMovieClip(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 2);
    const ScriptText name = args.textAt(0);
    if (_ddDrawClip* clip = displayClipOf(self))
        ddDrawClip_createEmptyMovieClip(clip->player, clip, name, args.intAt(1));
    return nullForAClip(self);
}

_ddActionValue ddActionMovieClip_removeMovieClip(_ddActionObject* self, _ddActionContext* context, int argc) {
    // Not read below, but building it takes whatever the script passed off the context's stack.
    const NativeArgs args(context, argc, 0);
    if (_ddDrawClip* clip = displayClipOf(self)) ddDrawClip_removeMovieclip(clip->player, clip->object.get());
    return nullForAClip(self);
}

_ddActionValue ddActionMovieClip_swapDepths(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 1);
    if (_ddDrawClip* clip = displayClipOf(self)) {
        const _ddDrawClip* other = displayClipOf(heldObject(args[0]));
        // A clip argument counts only when it shares this clip's parent, since a depth has meaning
        // among siblings. Just its depth is passed on: with this clip at 3 and the other at 7, the
        // call equals swapDepths(7). A value that is neither a clip nor an int changes nothing.
        if (other && other->parent == clip->parent.get()) ddDrawClip_swapDepths(clip, other->depth);
        if (args[0].isInt()) ddDrawClip_swapDepths(clip, args[0].asInt());
    }
    return nullForAClip(self);
}

_ddActionValue ddActionMovieClip_getDepth(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    const _ddDrawClip* clip = displayClipOf(self);
    return clip ? dd_newActionValue_int(clip->depth) : ddUndefValue;
}

_ddActionValue ddActionMovieClip_getInstanceAtDepth(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 1);
    _ddDrawClip* clip = displayClipOf(self);
    if (!clip) return ddUndefValue;
    // A drawable that is not a clip is treated like an empty depth, and both give undefined.
    const auto* child = drawableAs<_ddDrawClip>(ddDisplayList_drawableAtLevel(&clip->displayList, args.intAt(0)));
    return child ? clipValue(child) : ddUndefValue;
}

/// Movies rely on this looking at the timeline only, and not at the clips that scripts have made.
_ddActionValue ddActionMovieClip_getNextHighestDepth(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    const _ddDrawClip* clip = displayClipOf(self);
    if (!clip || !clip->definition) return ddUndefValue;
    const _ddTimeline* timeline = clip->definition->timeline.get();
    // Depths are tried upwards from 0 and the first without a timeline item is the answer: items
    // at 0 and 1 give 2. Each try is charged the number of frames, so a long timeline can use up
    // the turn's budget before the depth limit is reached. Either way of giving up ends in null.
    for (int depth = 0; depth < kDepthSearchEnd && ScriptTurn::charge(timeline->frames.size()); ++depth) {
        if (!ddTimeline_findItemAllFrame(timeline, depth)) return dd_newActionValue_int(depth);
    }
    return ddNullValue;
}

_ddActionValue ddActionMovieClip_setMask(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 1);
    _ddDrawClip* clip = displayClipOf(self);
    _ddDrawClip* mask = displayClipOf(heldObject(args[0]));
    if (!clip || !mask) return ddUndefValue;
    // The mask clip is altered as well as the masked one: it gets the clip depth kept for script
    // masks, and is marked so that the update pass takes up the change.
    mask->clipDepth = kScriptMaskClipDepth;
    ddDrawable_setNeedsUpdate(mask);
    ddDrawable_setMaskDrawable(clip, mask);
    // A hit test in this frame sees the mask as the update pass will. The masked clip keeps its extent, since a
    // script's mask cuts no bounds.
    ddDrawClip_forgetExtent(mask);
    return ddUndefValue;
}

constexpr NativeMethod kMethods[] = {
    {"attachMovie", ddActionMovieClip_attachMovie, kAnyArgumentCount},
    {"duplicateMovieClip", ddActionMovieClip_duplicateMovieClip, 2},
    {"createEmptyMovieClip", ddActionMovieClip_createEmptyMovieClip, 2},
    {"removeMovieClip", ddActionMovieClip_removeMovieClip, 0},
    {"swapDepths", ddActionMovieClip_swapDepths, 1},
    {"getDepth", ddActionMovieClip_getDepth, 0},
    {"getInstanceAtDepth", ddActionMovieClip_getInstanceAtDepth, 1},
    {"getNextHighestDepth", ddActionMovieClip_getNextHighestDepth, 0},
    {"setMask", ddActionMovieClip_setMask, 1},
};

}  // namespace

std::span<const NativeMethod> movieClipChildMethods() { return kMethods; }
