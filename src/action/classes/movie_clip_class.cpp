/*
 * Ties the script object of a movie clip to its display clip. dd_initMovieClipClass fills the
 * shared class record with hooks and five groups of methods, and must run before a clip object is
 * made, because the object's constructor reads that record. The link to the display can vanish:
 * displayClipOf crosses it and clipValue comes back, and both turn a missing clip into null.
 */
#include "action/classes/movie_clip_class.h"

#include "action/classes/button_class.h"
#include "action/classes/movie_clip_members.h"
#include "action/function.h"
#include "player/characters/movie_clip.h"
#include "player/display/draw_clip.h"
#include "player/load_request.h"
#include "player/player.h"

_ddActionClass* ddActionMovieClipClass = nullptr;

namespace {

void dd_destroyActionMovieClip(_ddActionObject* object) {
    if (auto* clip = instanceOf<_ddActionMovieClip>(object)) clip->name = {};
}

_ddActionValue MovieClip_constructor(_ddActionObject*, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    return dd_newActionValue_object(dd_newActionMovieClip(context->player, nullptr));
}

}  // namespace

_ddActionMovieClip::_ddActionMovieClip() : _ddActionObject(kKind, ddActionMovieClipClass) {}

Ref<_ddActionFunction> dd_initMovieClipClass() {
    auto constructor = declareClass(ddActionMovieClipClass, {.constructor = MovieClip_constructor,
                                                             .hooks = {.destroy = dd_destroyActionMovieClip,
                                                                       .setProperty = ddActionMovieClip_setProperty,
                                                                       .getProperty = ddActionMovieClip_getProperty}});
    for (const auto methods : {movieClipTimelineMethods(), movieClipChildMethods(), movieClipGeometryMethods(),
                               movieClipDrawingMethods(), movieClipLoadingMethods()}) {
        addNativeMethods(ddActionMovieClipClass, methods);
    }
    return constructor;
}

Ref<_ddActionMovieClip> dd_newActionMovieClip(_ddPlayer* player, _ddDrawClip* clip) {
    auto object = makeRef<_ddActionMovieClip>();
    object->clip = clip;
    _ddActionMovieClip* root = player ? ddPlayer_getRootClip(player) : nullptr;
    // Without a player, or before the player has a root clip, the object is its own root.
    // ddActionMovieClip_addChild later replaces this with the parent's root.
    object->root = root ? root : object.get();
    return object;
}

void ddActionMovieClip_releaseMovieClip(_ddActionMovieClip* object) {
    if (!object) return;
    object->clip = nullptr;
    cancelLoadsInto(object);
}

_ddDrawClip* displayClipOf(_ddActionObject* object) {
    const auto* clipObject = instanceOf<_ddActionMovieClip>(object);
    return clipObject ? clipObject->clip.get() : nullptr;
}

_ddActionValue clipValue(const _ddDrawClip* clip) {
    return clip ? dd_newActionValue_object(clip->object) : ddNullValue;
}

void ddActionMovieClip_addChild(_ddActionMovieClip* parent, _ddActionMovieClip* child) {
    child->root = parent->root;
    // The name is the key, so it has to be set before this call and stay the same until
    // ddActionMovieClip_removeChild looks it up.
    ddActionHash_addValue(&parent->properties, child->name, dd_newActionValue_object(child));
}

void ddActionMovieClip_removeChild(_ddActionMovieClip* parent, _ddActionMovieClip* child) {
    // The child goes along with its name, so that another property of the same name is not taken
    // for it.
    ddActionHash_removeChild(&parent->properties, child->name, child);
}

void ddActionMovieClip_addButtonChild(_ddActionMovieClip* parent, ddActionButton* button) {
    ddActionHash_addValue(&parent->properties, button->name, dd_newActionValue_object(button));
}

void ddActionMovieClip_removeButtonChild(_ddActionMovieClip* parent, ddActionButton* button) {
    ddActionHash_removeChild(&parent->properties, button->name, button);
}

void ddPlayer_registerClass(_ddPlayer* player, std::string_view linkageName, _ddActionFunction* constructor) {
    // Without a main movie the binding is dropped silently and not kept for a later one.
    if (player && player->playClip) ddMovieClip_registerClass(player->playClip.get(), linkageName, constructor);
}
