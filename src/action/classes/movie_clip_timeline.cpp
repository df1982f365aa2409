// The MovieClip members that move a play head or report on a clip's definition.
#include <utility>

#include "action/classes/movie_clip_members.h"
#include "action/interpreter/variables.h"
#include "player/characters/movie_clip.h"
#include "player/display/draw_clip.h"
#include "player/player.h"

namespace {

using ClipCommand = void (*)(_ddPlayer* player, _ddDrawClip* clip);

/// An object that is no clip stands for the one whose script constructed it.
_ddActionObject* clipOrCreator(_ddActionObject* object) {
    // Example: `play` called on an object that a clip's script made with `new` moves that clip's
    // play head. The answer may be null, and the creation scope is not checked to be a clip here.
    return !object || instanceOf<_ddActionMovieClip>(object) ? object : object->creationScope.get();
}

// Does nothing for an object without a display clip, so callers need not check first.
void command(_ddActionObject* object, ClipCommand run) {
    if (_ddDrawClip* clip = displayClipOf(object)) run(clip->player, clip);
}

/// Going to a frame places clips, whose init actions run at once: the display clip is looked up again afterwards.
void goToLabel(_ddActionContext* context, Ref<_ddActionObject> object, std::string_view label, ClipCommand then) {
    // A label may name another clip: "/menu:open" goes to the label "open" in the clip at "/menu".
    // The first colon splits the two.
    if (const size_t colon = label.find(':'); colon != std::string_view::npos) {
        // The path is resolved with the object as scope, so a relative path starts from that clip.
        // After the swap `object` keeps the caller's scope; the exchange below puts that back and
        // leaves the clip that the path names in `object`.
        std::swap(context->scope, object);
        const _ddActionValue target = getSlashPath(context, label.substr(0, colon));
        context->scope = std::exchange(object, heldObject(target));
        label.remove_prefix(colon + 1);
    }
    if (_ddDrawClip* clip = displayClipOf(object.get())) ddDrawClip_gotoFrameLabel(clip->player, clip, label);
    // Acts on the target of the path, not on the clip that the member was called on.
    command(object.get(), then);
}

void goToFrame(_ddActionContext* context, _ddActionObject* self, const _ddActionValue& frame, ClipCommand then) {
    // A string always counts as a label, even "3"; only other values are converted to a frame
    // number.
    if (frame.isString()) return goToLabel(context, self, frame.asText(), then);
    if (_ddDrawClip* clip = displayClipOf(self)) {
        // Script frame 5 is display frame 4. The subtraction is done in 64 bits, so the smallest
        // 32-bit number does not overflow before it is clamped.
        ddDrawClip_gotoFrame(clip->player, clip, clampToInt32(int64_t{ddActionValue_getIntValue(frame)} - 1));
    }
    command(self, then);
}

_ddActionValue ddActionMovieClip_gotoAndPlay(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 1);
    goToFrame(context, self, args[0], ddDrawClip_play);
    // With a label the answer is null whatever `self` is. `ddActionMovieClip_gotoAndStop` answers
    // undefined in that case, so the two cannot share one body.
    return args[0].isString() ? ddNullValue : nullForAClip(self);
}

// Acts only on `self`: an object that is no clip is left alone and gets undefined. `args` is not
// read, but it takes the call's arguments.
template <ClipCommand run>
_ddActionValue commandMember(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    command(self, run);
    return nullForAClip(self);
}

// Differs from `commandMember` in two ways: an object that is no clip passes the command to its
// creator, and the answer is null in every case.
template <ClipCommand run>
_ddActionValue playMember(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    command(clipOrCreator(self), run);
    return ddNullValue;
}

// A clip object whose display clip is gone answers null rather than 0.
template <auto read>
_ddActionValue countMember(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    _ddDrawClip* clip = displayClipOf(self);
    return clip ? dd_newActionValue_int(read(clip)) : nullForAClip(self);
}

_ddActionValue ddActionMovieClip_enableFrameRate(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    const _ddDrawClip* clip = displayClipOf(self);
    // An interval that was added twice would stay in force after its clip has gone.
    if (!clip || !clip->definition || clip->definition->dynamicInterval) return ddNullValue;
    // The flag is what the check above reads, so it is set together with adding the interval. It
    // belongs to the definition, not to the clip: another clip with the same definition finds it
    // set and adds nothing.
    ddMovieClip_setDynamicInterval(clip->definition.get(), true);
    ddPlayer_addFrameInterval(clip->player, clip->definition->frameInterval);
    return ddNullValue;
}

// Does not look at the flag first. Clearing it at the end lets a later `enableFrameRate` add the
// interval again.
_ddActionValue ddActionMovieClip_disableFrameRate(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    const _ddDrawClip* clip = displayClipOf(self);
    if (!clip || !clip->definition) return ddNullValue;
    ddPlayer_clearFrameInterval(clip->player, clip->definition.get());
    ddMovieClip_setDynamicInterval(clip->definition.get(), false);
    return ddNullValue;
}

constexpr NativeMethod kMethods[] = {
    {"gotoAndPlay", ddActionMovieClip_gotoAndPlay, 1},
    {"gotoAndStop", ddActionMovieClip_gotoAndStop, 1},
    {"nextFrame", ddActionMovieClip_nextFrame, 0},
    {"prevFrame", ddActionMovieClip_prevFrame, 0},
    {"play", ddActionMovieClip_play, 0},
    {"stop", ddActionMovieClip_stop, 0},
    {"playRecurse", playMember<ddDrawClip_playRecurse>, 0},
    {"stopRecurse", commandMember<ddDrawClip_stopRecurse>, 0},
    {"getBytesLoaded", countMember<ddDrawClip_getBytesLoaded>, 0},
    {"getBytesTotal", countMember<ddDrawClip_getBytesTotal>, 0},
    {"enableFrameRate", ddActionMovieClip_enableFrameRate, 0},
    {"disableFrameRate", ddActionMovieClip_disableFrameRate, 0},
};

}  // namespace

std::span<const NativeMethod> movieClipTimelineMethods() { return kMethods; }

// Unlike the `gotoAndPlay` member, this sends an object that is no clip to its creator, and does
// nothing if that is no clip either.
void ddActionMovieClip_gotoFrameLabel(_ddActionContext* context, _ddActionObject* object, std::string_view label,
                                      bool play) {
    auto* clipObject = instanceOf<_ddActionMovieClip>(clipOrCreator(object));
    if (clipObject) goToLabel(context, clipObject, label, play ? ddDrawClip_play : ddDrawClip_stop);
}

_ddActionValue ddActionMovieClip_gotoAndStop(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 1);
    goToFrame(context, self, args[0], ddDrawClip_stop);
    return args[0].isString() ? ddUndefValue : nullForAClip(self);
}

_ddActionValue ddActionMovieClip_nextFrame(_ddActionObject* self, _ddActionContext* context, int argc) {
    return commandMember<ddDrawClip_nextFrame>(self, context, argc);
}

_ddActionValue ddActionMovieClip_prevFrame(_ddActionObject* self, _ddActionContext* context, int argc) {
    return commandMember<ddDrawClip_prevFrame>(self, context, argc);
}

// `play` reaches the creating clip through `playMember`, whereas `stop` below goes through
// `commandMember` and does not. Exchanging the templates would change both the target and the
// answer.
_ddActionValue ddActionMovieClip_play(_ddActionObject* self, _ddActionContext* context, int argc) {
    return playMember<ddDrawClip_play>(self, context, argc);
}

_ddActionValue ddActionMovieClip_stop(_ddActionObject* self, _ddActionContext* context, int argc) {
    return commandMember<ddDrawClip_stop>(self, context, argc);
}
