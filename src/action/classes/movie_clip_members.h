// The MovieClip class is one class in several files, by subject. This is what they share.
#pragma once

#include <span>

#include "action/classes/movie_clip_class.h"
#include "action/context.h"
#include "action/native_args.h"

_ddActionValue ddActionMovieClip_getProperty(_ddActionContext* context, _ddActionObject* object,
                                             const ScriptText& name);
void ddActionMovieClip_setProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name,
                                   const _ddActionValue& value);

std::span<const NativeMethod> movieClipTimelineMethods();
std::span<const NativeMethod> movieClipChildMethods();
std::span<const NativeMethod> movieClipGeometryMethods();
std::span<const NativeMethod> movieClipDrawingMethods();
std::span<const NativeMethod> movieClipLoadingMethods();

/// What most members answer: null for a clip object, with or without a display clip, and undefined for another `this`.
inline _ddActionValue nullForAClip(_ddActionObject* self) {
    return instanceOf<_ddActionMovieClip>(self) ? ddNullValue : ddUndefValue;
}

/// The clip's script object as a value; null for no clip.
_ddActionValue clipValue(const _ddDrawClip* clip);
