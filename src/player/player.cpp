// The life of a player: its creation, the reading of its movie, its pace and its end.
#include "player/player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "action/classes/movie_clip_class.h"
#include "action/context.h"
#include "action/script_heap.h"
#include "graphics/image.h"
#include "graphics/render.h"
#include "player/characters/movie_clip.h"
#include "player/display/draw_clip.h"
#include "player/load_request.h"
#include "player/sound/sound_mixer.h"

_ddPlayer* globalPlayer = nullptr;

namespace {

// The default that ddPlayer_init installs; it drops the text.
void traceFunction(std::string_view, void*) {}

// Stores the reader and the screen size without reading anything, so the root clip and the mixer
// stay null until startMovie.
PlayerPtr newPlayer(ReaderPtr reader, int width, int height) {
    PlayerPtr player(new _ddPlayer);
    ddPlayer_init(player.get());
    player->reader = std::move(reader);
    player->screenWidth = width;
    player->screenHeight = height;
    player->bounds = dd_makePixelRect(0, 0, width, height);
    return player;
}

/// Forgets all that a frame would go on to do.
void emptyLists(_ddPlayer* player) {
    player->activeClips.clear();
    player->endOfFrameClips.clear();
    player->frameActions.clear();
    // Handlers hold strong references to their targets, so they have to go too. The unload list is
    // left alone, because a replaced movie puts its root there.
    dd_destroyEventHandlerSet(&player->handlers);
}

// The smaller ratio wins, so that the whole movie fits: 550 by 400 on a screen of 1100 by 600
// gives min(2, 1.5) = 1.5. `percent` counts only when a side of the screen is 0; then 50 gives
// 0.5, and 0 or less gives 1.
double fitScale(const _ddPlayer* player, int percent) {
    if (player->screenWidth == 0 || player->screenHeight == 0) return percent > 0 ? percent / 100.0 : 1.0;
    const ddMovieClip& movie = *player->playClip;
    if (movie.width <= 0 || movie.height <= 0) return 1.0;
    return std::min(player->screenWidth / fixedToDouble(movie.width),
                    player->screenHeight / fixedToDouble(movie.height));
}

/// Makes the movie that the player's reader has read the one that plays.
void startMovie(_ddPlayer* player, int percent) {
    player->soundMixer = dd_newSoundMixer();
    player->backgroundColor = ddReader_getBackgroundColor(player->reader.get());
    player->playClip = player->reader->playClip;
    player->rootClip = ddMovieClip_makeRootClip(player, player->playClip.get(), 0);

    player->frameRate = ddReader_getFrameRate(player->reader.get());
    // The length of a frame in milliseconds: 25 frames a second give 40.
    const int interval = saturate<int>(1000.0f / player->frameRate);
    ddPlayer_addFrameInterval(player, interval);
    // Set here as well, since ddPlayer_addFrameInterval leaves the pace alone when it refuses an
    // interval.
    player->currentInterval = interval;

    // Needs the root clip, which takes the new matrix, and has to precede the pretreatment, which
    // is given that matrix.
    ddPlayer_fitToScreen(player, percent);
    ddMovieClip_PreTreatment(player->playClip.get(), player->rootMatrix, ddEmptyCXform, player->theme, true);
}

void markRemoved(_ddDrawClip* clip) {
    clip->clipFlags.set(ClipFlag::Removed);
    forEachChildClip(clip, markRemoved);
}

/// The calling script still stands on the old root, so that waits on the unload list like any removed clip.
void retireMovie(_ddPlayer* player) {
    ++player->generation;
    emptyLists(player);
    player->frameIntervals.clear();
    player->activeButton = nullptr;
    ddPlayer_stopDrag(player);
    if (!player->rootClip) return;

    _ddDrawClip* root = player->rootClip.get();
    markRemoved(root);
    ddActionMovieClip_releaseMovieClip(root->object.get());
    // Ownership passes to the unload list here, so the plain pointer `root` has done its work by
    // now.
    ddPlayer_addUnloadClip(player, std::move(player->rootClip));
}

}  // namespace

_ddPlayer::_ddPlayer() = default;

_ddPlayer::~_ddPlayer() {
    const ScriptTurn turn;
    clearWeakLinks();
    cancelWaitingLoads();
    // Drawables reach into their player as they end, so they go while all of it is still there.
    emptyLists(this);
    unloadList.clear();
    rootClip.reset();
    dd_destroyActionEngine(this);
    ddFontDestroy(&font);
    if (globalPlayer == this) ddPlayer_makeCurrent(nullptr);
    // Last, since the host hears of it.
    soundMixer.reset();
}

// `gCurrentStage` points into the player itself, so the two globals change together. A current
// player that ends must be taken off here, or the stage pointer would outlive it.
void ddPlayer_makeCurrent(_ddPlayer* player) {
    globalPlayer = player;
    gCurrentStage = player ? &player->stage : nullptr;
}

void dd_destroyPlayer(_ddPlayer* player) {
    if (!player) return;
    delete player;
    // Every function of the movie and its prototype hold each other.
    collectCycles();
}

void ddPlayer_init(_ddPlayer* player) {
    player->mainRender = std::make_unique<_ddRender>();
    player->cacheRender = std::make_unique<_ddRender>();
    player->traceFunction = traceFunction;
    ddPlayer_makeCurrent(player);
    dd_initActionEngine(player);
    ddFontInit(&player->font);
}

PlayerPtr dd_newPlayer_file_size2(std::span<const uint8_t> bytes, int width, int height) {
    return newPlayer(dd_newBufferReader(bytes), width, height);
}

PlayerPtr dd_newPlayer_file_size(std::FILE* file, int width, int height) {
    return newPlayer(dd_newFileReader(file), width, height);
}

// Only the size of the image is used; the image does not become the player's target.
PlayerPtr dd_newPlayer_file(std::FILE* file, const ddImage* image) {
    return dd_newPlayer_file_size(file, ddImage_getWidth(image), ddImage_getHeight(image));
}

int ddPlayer_readMovie(_ddPlayer* player, int percent) {
    // A failed read returns before startMovie, so no root clip, mixer or pace is set up from it.
    if (!player->reader || readMovie(player->reader.get()) != 0) return -1;
    startMovie(player, percent);
    return 0;
}

bool ddPlayer_replaceMovie(_ddPlayer* player, ReaderPtr reader) {
    // The new movie is read in full before the old one is touched.
    if (!reader || readMovie(reader.get()) != 0) return false;
    // The host hears of the old mixer's end, and by then must find a whole player.
    const SoundMixerPtr oldMixer = std::move(player->soundMixer);
    // Has to come before startMovie, which overwrites `rootClip`. It also empties the intervals,
    // or a faster old movie would go on setting the pace.
    retireMovie(player);
    player->reader = std::move(reader);
    // With -1 the new movie is fitted to the present screen size, or shown at scale 1 when a side
    // of that is 0.
    startMovie(player, -1);
    player->fullRedraw = true;
    return true;
}

// The screen shrinks to the scaled movie: 550 by 400 on a screen of 1100 by 600 has the scale 1.5,
// which leaves 825 by 600.
void ddPlayer_fitToScreen(_ddPlayer* player, int percent) {
    const double scale = fitScale(player, percent);
    player->screenWidth = saturate<int>(player->playClip->width * scale / kFixedOne);
    player->screenHeight = saturate<int>(player->playClip->height * scale / kFixedOne);
    player->bounds = dd_makePixelRect(0, 0, player->screenWidth, player->screenHeight);
    ddPlayer_setRootMatrix(player, dd_makeScalingMatrix(doubleToFixed(scale), doubleToFixed(scale)));
}

void ddPlayer_setRootMatrix(_ddPlayer* player, const _ddMatrix& matrix) {
    player->rootMatrix = matrix;
    _ddDrawClip* root = player->rootClip.get();
    if (!root) return;
    ddDrawable_setMatrix(root, matrix);
    if (ddDrawClip_isFollowing(root)) player->placedFit = matrix;
}

DrawableHolder<_ddDrawClip> ddMovieClip_makeRootClip(_ddPlayer* player, ddMovieClip* definition, int level) {
    DrawableHolder<_ddDrawClip> clip = dd_newDrawClip(player, definition);
    clip->displayList.level = 1;
    clip->object = dd_newActionMovieClip(player, clip.get());
    _ddActionMovieClip* object = clip->object.get();
    // Scripts know the root of a level by this name, `_level0` for level 0.
    ddActionMovieClip_setName(object, ScriptText("_level" + std::to_string(level)));
    // A level's root is its own root, so a lookup that starts at it ends at the same object.
    object->root = object;
    ddActionObject_setProperty2(object, "$version", dd_newActionValue_string("MAC 6,0,21,0"));
    return clip;
}

// The list may hold an interval more than once, and ddPlayer_clearFrameInterval takes out one
// entry at a time. With 40, 40 and 100, taking back one 40 leaves the pace at 40, and taking back
// the other makes it 100.
void ddPlayer_addFrameInterval(_ddPlayer* player, int milliseconds) {
    if (milliseconds <= 0 || player->frameIntervals.size() >= limits::kLiveDrawables) return;
    // Finding the minimum goes through the whole list, so the turn pays by its length, and nothing
    // is added when the charge is refused.
    if (!ScriptTurn::chargeBytes(player->frameIntervals.size() * sizeof(int))) return;
    player->frameIntervals.push_back(milliseconds);
    player->currentInterval = ddPlayer_getMinInterval(player);
}

void ddPlayer_clearFrameInterval(_ddPlayer* player, const ddMovieClip* definition) {
    std::vector<int>& intervals = player->frameIntervals;
    // The last entry stays even when it is the definition's own, since the minimum of an empty
    // list is 0 and would leave no pace.
    if (!definition || !definition->dynamicInterval || definition->frameInterval <= 0 || intervals.size() <= 1) return;
    // The answer is ignored: an interval is taken back even when the turn can't pay.
    ScriptTurn::chargeBytes(intervals.size() * sizeof(int));
    const auto found = std::find(intervals.begin(), intervals.end(), definition->frameInterval);
    if (found != intervals.end()) intervals.erase(found);
    player->currentInterval = ddPlayer_getMinInterval(player);
}

int ddPlayer_getMinInterval(const _ddPlayer* player) {
    const std::vector<int>& intervals = player->frameIntervals;
    return intervals.empty() ? 0 : *std::min_element(intervals.begin(), intervals.end());
}

_ddActionMovieClip* ddPlayer_getRootClip(const _ddPlayer* player) {
    return player->rootClip ? player->rootClip->object.get() : nullptr;
}

int ddPlayer_actionStackDepth(const _ddPlayer* player) {
    // The added 1 tells a context of depth 0 from none at all: depth 0 answers 1, and depth 3
    // answers 4.
    return player->currentContext ? player->currentContext->depth + 1 : 0;
}

_ddActionContext* ddPlayer_actionContextAtDepth(const _ddPlayer* player, int steps) {
    _ddActionContext* context = player->currentContext;
    // Zero or fewer steps answer the current context itself, and more steps than there are
    // contexts end at null.
    for (; context && steps > 0; --steps) context = context->next;
    return context;
}
