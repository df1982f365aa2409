/*
 * Carries out the actions that move, query, copy, drag, load and unload movie clips. A typical
 * action pops its operands in a fixed order, resolves the target from an object or a path, and
 * only then asks whether that is a clip, so the stack ends up the same whether or not the target
 * is usable. Loads and plain playback commands are passed on to the native members of the movie
 * clip class, with the scope object as `this`.
 */
#include "action/interpreter/clip_actions.h"

#include "action/classes/movie_clip_class.h"
#include "action/interpreter/interpreter.h"
#include "action/interpreter/opcodes.h"
#include "action/interpreter/operands.h"
#include "action/interpreter/variables.h"
#include "graphics/fixed.h"
#include "player/characters/movie_clip.h"
#include "player/display/draw_clip.h"
#include "player/player.h"

namespace {

/// These actions know a clip by its prototype, so they leave one of a registered class alone. The answer has a display
/// clip until the next script runs.
/// A clip object, also one that shows no clip, such as one that a script made with new.
_ddActionMovieClip* asClipObject(_ddActionObject* object) {
    auto* clip = instanceOf<_ddActionMovieClip>(object);
    return clip && clip->prototype == ddActionMovieClipClass ? clip : nullptr;
}

_ddActionMovieClip* asClip(_ddActionObject* object) {
    _ddActionMovieClip* clip = asClipObject(object);
    // The actions that reach into the display clip come through here, while ddAction_doGetProperty
    // is content with a clip object that shows nothing.
    return clip && clip->clip ? clip : nullptr;
}

/// An object, or the path of one. Null for anything else.
Ref<_ddActionObject> resolveTarget(_ddActionContext* context, _ddActionValue target) {
    // A value that is no object is read as text and looked up as a path; what the path gives is
    // then tested in its place.
    if (!target.isObject()) target = getSlashPath(context, textOf(context, target));
    return target.isObject() ? heldObject(target) : nullptr;
}

Ref<_ddActionObject> popTarget(_ddActionContext* context) {
    return resolveTarget(context, ddActionContext_popValue(context));
}

Ref<_ddActionObject> popTargetOrScope(_ddActionContext* context) {
    const Ref<_ddActionObject> target = popTarget(context);
    // A target that names nothing falls back to the scope object. Cloning and removing use
    // popTarget instead, so there an unknown target does nothing.
    return target ? target : context->scope;
}

_ddRect popDragConstraint(_ddActionContext* context) {
    const auto popEdge = [&] { return pixelsToFixed(popInt(context)); };
    _ddRect constraint;
    // The edges come off in reverse: a script pushes xmin, ymin, xmax, ymax. Each pop is a
    // statement of its own to keep that order.
    constraint.ymax = popEdge();
    constraint.xmax = popEdge();
    constraint.ymin = popEdge();
    constraint.xmin = popEdge();
    return constraint;
}

/// loadMovieNum(url, 0) and unloadMovieNum(0) name level 0 as a window: compilers write them without the clip flag, or
/// with constant arguments as GetURL.
bool namesLevelZero(const _ddActionValue& target) { return target.isString() && target.asText().view() == "_level0"; }

/// A non-empty URL loads into the target, an empty one unloads it.
void loadOrUnload(_ddActionContext* context, const _ddActionValue& url, _ddActionValue target) {
    // Reading the text needs a string: ddAction_doGetURL builds one and ddAction_doGetURL2 tests
    // for it.
    const bool unloads = url.asText().empty();
    if (!unloads) ddActionContext_pushValue(context, url);
    // The target goes on top, above the URL of a load; an unload gets the target alone. The member
    // is told of no arguments, so these lie on the stack as plain operands.
    ddActionContext_pushValue(context, std::move(target));
    ddAction_callClipMember(context, unloads ? ddActionMovieClip_unloadMovieG : ddActionMovieClip_loadMovieG);
}

}  // namespace

void ddAction_callClipMember(_ddActionContext* context, NativeEntry member) {
    member(context->scope.get(), context, 0);
}

void ddAction_doGotoFrame(_ddActionContext* context, int frame) {
    // The record counts frames from 0 and the member from 1, so an operand of 4 pushes 5.
    ddActionContext_pushValue(context, dd_newActionValue_int(frame + 1));
    ddActionMovieClip_gotoAndStop(context->scope.get(), context, 1);
}

void ddAction_doGotoFrame2(_ddActionContext* context, bool play) {
    const _ddActionValue frame = ddActionContext_popValue(context);
    // A null frame is dropped without a jump. Any other value, a number too, is passed on as text.
    if (!frame.isNull()) ddActionMovieClip_gotoFrameLabel(context, context->scope.get(), textOf(context, frame), play);
}

void ddAction_doWaitForFrame(_ddActionContext* context, const _ddActionOpcode* record) {
    const _ddActionMovieClip* scope = asClip(context->scope.get());
    if (scope && ddDrawClip_getFramesLoaded(scope->clip.get()) < record->operand) {
        // The run loop steps over this many records without running them. With an operand of 10, a
        // byte operand of 2 and 7 frames loaded, the next two records are skipped; with 10 loaded,
        // none are. A scope that is no clip skips nothing.
        context->skipCount = record->byteOperand;
    }
}

void ddAction_doCall(_ddActionContext* context) { ddAction_callFrame(context, popText(context)); }

void ddAction_callFrame(_ddActionContext* context, std::string_view frame) {
    // The text is charged to the turn before it is searched, and a refused charge ends the action.
    if (!ScriptTurn::chargeBytes(frame.size())) return;
    Ref<_ddActionObject> object = context->scope;
    // The first colon divides path and frame: "/menu:open" looks for "open" in the clip at
    // "/menu". Without a colon the whole text is a frame of the scope object.
    if (const size_t colon = frame.find(':'); colon != std::string_view::npos) {
        object = heldObject(getSlashPath(context, frame.substr(0, colon)));
        frame.remove_prefix(colon + 1);
    }
    _ddActionMovieClip* target = asClip(object.get());
    const ddMovieClip* definition = target ? target->clip->definition.get() : nullptr;
    if (!definition) return;
    const int index = ddMovieClip_findFrameLabel(definition, frame);
    if (const _ddTimelineFrame* found = ddTimeline_getFrame(definition->timeline.get(), index)) {
        // The frame's actions run to their end in a context of their own before this returns.
        // `object` holds the target meanwhile.
        ddAction_execute(context->player, ddTimelineFrame_getActions(found), target);
    }
}

void ddAction_doGetProperty(_ddActionContext* context) {
    const int number = popInt(context);
    const Ref<_ddActionObject> object = popTargetOrScope(context);
    // A clip object without a clip answers undefined for every property.
    _ddActionMovieClip* target = asClipObject(object.get());
    // One value is pushed in either case, so the script's stack stays in step.
    ddActionContext_pushValue(context,
                              target ? ddActionMovieClip_getPropertyNum(context->player, target, number) : ddNullValue);
}

void ddAction_doSetProperty(_ddActionContext* context) {
    // The operands come off as value, property number, target, and all three are gone before the
    // target is tested.
    const _ddActionValue value = ddActionContext_popValue(context);
    const int number = popInt(context);
    const Ref<_ddActionObject> object = popTargetOrScope(context);
    if (auto* target = asClip(object.get())) ddActionMovieClip_setPropertyNum(context, target, number, value);
}

void ddAction_doCloneSprite(_ddActionContext* context) {
    const int depth = popInt(context);
    const ScriptText name = popText(context);
    const Ref<_ddActionObject> object = popTarget(context);
    const _ddActionMovieClip* source = asClip(object.get());
    // The copy is made with the scope's clip as parent, which need not be the parent of the
    // source.
    const _ddActionMovieClip* parent = asClip(context->scope.get());
    if (source && parent)
        ddDrawClip_duplicateClip(context->player, source->clip.get(), parent->clip.get(), name, depth);
}

void ddAction_doRemoveSprite(_ddActionContext* context) {
    const Ref<_ddActionObject> object = popTarget(context);
    if (auto* target = asClip(object.get())) ddDrawClip_removeMovieclip(context->player, target);
}

void ddAction_doStartDrag(_ddActionContext* context) {
    const Ref<_ddActionObject> object = popTargetOrScope(context);
    const bool lockCenter = popTruth(context);
    // The four edges are on the stack only if this flag is true, so they must not be popped
    // otherwise.
    const _ddRect constraint = popTruth(context) ? popDragConstraint(context) : ddInvalidRect;
    if (const auto* target = asClip(object.get())) {
        ddPlayer_startDrag(context->player, target->clip.get(), lockCenter, constraint);
    }
}

void ddAction_doGetURL(_ddActionContext* context, const _ddActionOpcode* record) {
    if (namesLevelZero(record->value)) loadOrUnload(context, _ddActionValue(record->text), record->value);
}

void ddAction_doGetURL2(_ddActionContext* context, uint8_t flags) {
    _ddActionValue target = ddActionContext_popValue(context);
    const _ddActionValue url = ddActionContext_popValue(context);
    // The flags are compared as a whole, so a combination with further bits set does nothing. Both
    // operands have been popped by then.
    const bool acts = flags == kGetURL2LoadsClip || (flags == kGetURL2NamesWindow && namesLevelZero(target));
    if (url.isString() && acts) loadOrUnload(context, url, std::move(target));
}
