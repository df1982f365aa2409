// "loadMovie" and "unloadMovie", as members and in the global forms that GetURL2 uses.
#include <algorithm>
#include <cstdio>

#include "action/classes/movie_clip_members.h"
#include "action/interpreter/variables.h"
#include "action/script_turn.h"
#include "foundation/file_system.h"
#include "foundation/movie_path.h"
#include "player/clip_loader.h"
#include "player/display/draw_clip.h"
#include "player/player.h"

namespace {

/// Longer than any path or address that a host could use.
constexpr size_t kLongestName = 8192;

/// Where the optional arguments stand, in both forms.
enum LoadArgument { kDelay = 3, kDownloadUrl, kAsync };

/// Movies rely on an object without a display clip standing for the root.
bool standsForRoot(const _ddActionMovieClip* object, const _ddPlayer* player) {
    return !object->clip || object->clip == ddPlayer_getPlayClip(player);
}

/// The path is opened here, not through the host, and nothing is downloaded. A relative one leads below the host's root
/// path. Without a file the playing movie stays.
void loadIntoRoot(_ddPlayer* player, const ScriptText& path) {
    const std::optional<std::string> whole = pathOfMovieFile(path);
    const FilePtr file = whole ? openRegularFile(whole->c_str()) : nullptr;
    if (file && ScriptTurn::charge(kStepsPerUnmeasuredLoad))
        ddPlayer_replaceMovie(player, dd_newFileReader(file.get()));
}

/// The picture stays, and nothing in it moves any more.
void unloadRoot(_ddPlayer* player) { std::ranges::fill(player->activeClips, nullptr); }

void loadIntoClip(_ddPlayer* player, _ddActionMovieClip* target, const ScriptText& url, const ScriptText& targetName,
                  const NativeArgs& args) {
    std::optional<std::string> downloadUrl;
    if (args.count() > kDownloadUrl) downloadUrl = args.textAt(kDownloadUrl).view();
    const size_t downloadUrlSize = downloadUrl ? downloadUrl->size() : 0;
    if (!ScriptTurn::chargeBytes(downloadUrlSize) || std::max(url.size(), downloadUrlSize) > kLongestName) return;
    const LoadRequestPtr request = ddActionMovieClip_newLoadMCInfo(
        player, target, url, targetName.view().substr(0, kLongestName), std::move(downloadUrl));
    request->async = args.booleanAt(kAsync);
    ddPlayer_loadMovieAfter(request.get(), args.intAt(kDelay));
}

_ddActionValue ddActionMovieClip_loadMovie(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    auto* object = instanceOf<_ddActionMovieClip>(self);
    if (!object) return ddUndefValue;
    const ScriptText url = args.textAt(0);
    if (standsForRoot(object, context->player)) {
        loadIntoRoot(context->player, url);
    } else {
        loadIntoClip(object->clip->player, object, url, ScriptText(object->name), args);
    }
    return ddNullValue;
}

_ddActionValue ddActionMovieClip_unloadMovie(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    auto* object = instanceOf<_ddActionMovieClip>(self);
    if (!object) return ddUndefValue;
    if (standsForRoot(object, context->player)) {
        unloadRoot(context->player);
    } else {
        ddDrawClip_unloadMovie(object->clip->player, object);
    }
    return ddNullValue;
}

constexpr NativeMethod kMethods[] = {
    {"loadMovie", ddActionMovieClip_loadMovie, kAnyArgumentCount},
    {"unloadMovie", ddActionMovieClip_unloadMovie, 0},
};

}  // namespace

std::span<const NativeMethod> movieClipLoadingMethods() { return kMethods; }

_ddActionValue ddActionMovieClip_loadMovieG(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, std::max(argc, 2), kAnyArgumentCount);
    if (!instanceOf<_ddActionMovieClip>(self)) return ddUndefValue;
    const ScriptText path = args.textAt(0);
    const ScriptText url = args.textAt(1);
    const _ddActionValue target = ddAction_getObject(context, path);
    // The root has no parent to load into: "_level0" and "_root" load and unload as _root's own members do.
    if (_ddDrawClip* clip = displayClipOf(heldObject(target)); clip && clip == ddPlayer_getPlayClip(clip->player)) {
        loadIntoRoot(clip->player, url);
    } else if (clip) {
        loadIntoClip(clip->player, clip->object.get(), url, path, args);
    }
    return ddNullValue;
}

_ddActionValue ddActionMovieClip_unloadMovieG(_ddActionObject* self, _ddActionContext* context, int) {
    const NativeArgs args(context, 1, 1);
    if (!instanceOf<_ddActionMovieClip>(self)) return ddUndefValue;
    const _ddActionValue target = ddAction_getObject(context, args.textAt(0));
    if (_ddDrawClip* clip = displayClipOf(heldObject(target)); clip && clip == ddPlayer_getPlayClip(clip->player)) {
        unloadRoot(clip->player);
    } else if (clip) {
        ddDrawClip_unloadMovie(clip->player, clip->object.get());
    }
    return ddNullValue;
}
