// A placed movie clip: a play head over a definition's timeline, the children that stand at that frame, and a script
// object. Positions and sizes are in 1/1024 pixel, scales and alpha are factors, angles are radians, frames count
// from 0. Whatever may place a child may run an init action, and so any script.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "action/action_block.h"
#include "action/script_turn.h"
#include "foundation/counted.h"
#include "player/display/bitmap_cache.h"
#include "player/display/display_list.h"
#include "player/sound/mp3_decoder.h"

struct _ddActionMovieClip;
struct ddDrawButton;
struct ddDynamicShape;
struct ddMovieClip;

enum class ClipFlag : uint16_t {
    Playing = 0x1,
    StopRequested = 0x2,  ///< It leaves the active list, and stops playing, after the frame's actions.
    Visible = 0x4,
    Following = 0x8,  ///< Its parent's timeline sets its matrix and colour transform.
    Loaded = 0x10,    ///< It has had its first step.
    Stepped = 0x20,   ///< It has had this frame's step.
    Removed = 0x40,   ///< It waits on the unload list.
    ReplayActions = 0x80,
    Dynamic = 0x200,      ///< A script made it, and no timeline removes it.
    Extern = 0x400,       ///< Its definition was loaded into it or made for it.
    KeptStopped = 0x800,  ///< A recursive play leaves it stopped.
};

enum class ClipSound : uint32_t { Event = 0x1, Stream = 0x2 };

/// Left to left, left to right, right to left, right to right.
using SoundTransform = std::array<float, 4>;
inline constexpr SoundTransform kUnitSoundTransform{1, 0, 0, 1};
constexpr SoundTransform dd_newSoundTransform(float a, float b, float c, float d) { return {a, b, c, d}; }

struct _ddDrawClip final : _ddDrawable {
    static constexpr DrawableType kType = DrawableType::Clip;
    explicit _ddDrawClip(_ddPlayer* player);
    ~_ddDrawClip() override;

    void getUpdateList(ddUpdateList* list, const _ddMatrix& parentMatrix) override;
    void drawInImage(const DrawTarget& target, const _ddMatrix& parentMatrix, const _ddCXform& parentCXform) override;
    _ddRect getRect() override;

    /// It outlives the clip.
    _ddPlayer* const player;
    std::shared_ptr<ddMovieClip> definition;
    /// What it was an instance of before a movie was loaded into it.
    std::shared_ptr<ddMovieClip> replacedDefinition;
    ddDisplayList displayList;
    /// Null for a root and for a removed clip.
    Weak<_ddDrawClip> parent;
    /// A clip that a button shows has neither a parent nor an object, and so runs no scripts. Its children do.
    Ref<_ddActionMovieClip> object;

    Flags<ClipFlag> clipFlags;
    int playHead = 0;
    /// Where it was last entered in the player's active list.
    size_t activeIndex = 0;

    // What scripts read once it no longer follows its timeline, and its matrix when it stopped following.
    double xScale = 1;
    double yScale = 1;
    double rotation = 0;
    _ddMatrix savedMatrix = ddEmptyMatrix;

    /// Maps its coordinates to the stage.
    _ddMatrix globalMatrix = ddEmptyMatrix;
    /// What getRect answers; empty when it has to be worked out.
    _ddRect cachedRect;
    /// Where a touch may find it or a button within, on the stage: its bounds and the hit areas of those buttons, as of
    /// the last update pass. Forgotten with the bounds.
    _ddRect reach;

    std::shared_ptr<const ClipActions> clipEvents;
    ActionPtr onLoad;
    ActionPtr onUnload;
    ActionPtr onEnd;
    ActionPtr onPress;
    ActionPtr onRelease;
    /// The first step queues the load event only while this is set.
    bool onLoadPending = true;
    bool handlersRegistered = true;
    /// Another clip has taken its script object over.
    bool keepProperties = false;

    SoundTransform soundTransform = kUnitSoundTransform;
    /// Kept by the mixer.
    Flags<ClipSound> soundState;
    /// Made at first use.
    MP3DecoderPtr streamDecoder;

    DrawableHolder<ddDynamicShape> drawing;
    bool cacheAsBitmap = false;
    /// Made at first use.
    BitmapCachePtr bitmapCache;
    /// The next update pass redraws all that it covered and covers.
    bool wholeAreaDirty = false;

    /// What a masked clip looks like depends on these. Its mask is the `mask` of the head.
    struct MaskView {
        const _ddDrawClip* mask = nullptr;
        uint32_t maskRevision = 0;
        _ddMatrix ownMatrix;
        bool operator==(const MaskView&) const = default;
    };
    MaskView shownMask;
    /// For a clip that is a mask: counts its changes, and where it stood at the last of them.
    uint32_t maskRevision = 0;
    _ddMatrix maskMatrix = ddEmptyMatrix;
};

/// From the lowest depth up, at the turn's expense. `visit` runs no script.
template <class Visit>
void forEachChildClip(const _ddDrawClip* clip, const Visit& visit) {
    ScriptTurn::charge(clip->displayList.byDepth.size());
    for (const auto& [depth, drawable] : clip->displayList.byDepth) {
        if (auto* child = drawableAs<_ddDrawClip>(drawable.get())) visit(child);
    }
}

// Creation and destruction

/// A playing clip, entered in the player's active list. It gets its script object when it is placed.
DrawableHolder<_ddDrawClip> dd_newDrawClip(_ddPlayer* player, ddMovieClip* definition);
/// A visible clip without a definition.
DrawableHolder<_ddDrawClip> dd_newDrawClip_empty(_ddPlayer* player);
inline void dd_destroyDrawClip(_ddDrawClip* clip) { dd_destroyDrawable(clip); }
/// Runs the definition's init action on the root, if that has not run yet, and makes an instance.
DrawablePtr ddMovieClip_instantiate(_ddPlayer* player, ddMovieClip* definition);
void ddDrawClip_unlink(_ddPlayer* player, _ddDrawClip* clip, ddUpdateList* list);

/// False only for a removed clip that still has a parent.
bool ddDrawClip_checkValid(const _ddDrawClip* clip);
/// The clip whose movie this one belongs to: the nearest that is a root, was loaded, or has a library.
_ddDrawClip* ddDrawClip_getSelfRoot(_ddDrawClip* clip);
/// The definition that it had before any movie was loaded into it.
ddMovieClip* ddDrawClip_getOriginalMovieClip(const _ddDrawClip* clip);
inline std::vector<_ddDrawable*> ddDrawClip_getDisplayList(const _ddDrawClip* clip) {
    return ddDisplayList_getDrawables(&clip->displayList);
}
/// False once it is removed or its movie replaced: a script may do that in the middle of any work on the clip.
inline bool ddDrawClip_isOnStage(const _ddDrawClip* clip) { return !clip->clipFlags.has(ClipFlag::Removed); }
ddBitmapCache* ddDrawClip_getBitmapCache(_ddDrawClip* clip);
/// Whether what a script drew into it is on view. Movies rely on a cached clip showing only its children.
bool ddDrawClip_showsDrawing(const _ddDrawClip* clip);

/// The extent of its children in its parent's coordinates.
inline _ddRect ddDrawClip_getRect(_ddDrawClip* clip) { return clip->getRect(); }
bool ddDrawClip_hitTest(const _ddMatrix& matrix, _ddDrawClip* clip, int x, int y);
/// Runs the clip's update pass and fills the image with the colour; it draws nothing.
void ddDrawClip_renderInImage(_ddDrawClip* clip, ddImage* image, uint32_t color);

// The play head

void ddDrawClip_advancePlayhead(_ddPlayer* player, _ddDrawClip* clip);
/// Once a frame: starts the frame's sounds, queues its actions and shows it.
void ddDrawClip_step(_ddPlayer* player, _ddDrawClip* clip);
/// A frame past the end is the last frame without its actions. Going to the current frame does nothing.
void ddDrawClip_gotoFrame(_ddPlayer* player, _ddDrawClip* clip, int frame);
void ddDrawClip_gotoFrameLabel(_ddPlayer* player, _ddDrawClip* clip, std::string_view label);
void ddDrawClip_nextFrame(_ddPlayer* player, _ddDrawClip* clip);
void ddDrawClip_prevFrame(_ddPlayer* player, _ddDrawClip* clip);
void ddDrawClip_play(_ddPlayer* player, _ddDrawClip* clip);
void ddDrawClip_stop(_ddPlayer* player, _ddDrawClip* clip);
/// With all clips below it. What a recursive stop finds stopped, a recursive play leaves stopped.
void ddDrawClip_stopRecurse(_ddPlayer* player, _ddDrawClip* clip);
void ddDrawClip_playRecurse(_ddPlayer* player, _ddDrawClip* clip);

inline int ddDrawClip_getCurrentFrame(const _ddDrawClip* clip) { return clip->playHead; }
int ddDrawClip_getTotalFrames(const _ddDrawClip* clip);
int ddDrawClip_getFramesLoaded(const _ddDrawClip* clip);
int ddDrawClip_getBytesLoaded(const _ddDrawClip* clip);
int ddDrawClip_getBytesTotal(const _ddDrawClip* clip);

// Events

/// The first onLoad and the first onEnd stay. An onLoad for a clip that is loaded already is queued at once.
void ddDrawClip_setOnLoadAction(_ddPlayer* player, _ddDrawClip* clip, ActionPtr actions);
void ddDrawClip_setOnEndAction(_ddPlayer* player, _ddDrawClip* clip, ActionPtr actions);
void ddDrawClip_setOnUnloadAction(_ddPlayer* player, _ddDrawClip* clip, ActionPtr actions);
void ddDrawClip_setOnPressAction(_ddPlayer* player, _ddDrawClip* clip, ActionPtr actions);
void ddDrawClip_setOnReleaseAction(_ddPlayer* player, _ddDrawClip* clip, ActionPtr actions);
/// Keeps the table and enters the clip in the lists of the events that it has actions for. Null is ignored.
void ddDrawClip_registerEventHandlers(_ddPlayer* player, _ddDrawClip* clip, std::shared_ptr<const ClipActions> table);

void ddDrawClip_scheduleOnloadAction(_ddPlayer* player, _ddDrawClip* clip);
void ddDrawClip_scheduleUnloadAction(_ddPlayer* player, _ddDrawClip* clip);
void ddDrawClip_scheduleOndataAction(_ddPlayer* player, _ddDrawClip* clip);
/// Queues the method of that name for the clip and for every clip below it that has one.
void ddDrawClip_scheduleClipActions(_ddPlayer* player, _ddDrawClip* clip, const ScriptText& name);

/// Runs the clip event and then the script's handler. True when there was either.
bool ddDrawClip_executePressAction(_ddPlayer* player, _ddDrawClip* clip);
bool ddDrawClip_executeReleaseAction(_ddPlayer* player, _ddDrawClip* clip);
/// Where a touch lands, in the coordinates of the list that holds it. Null for nowhere.
struct TouchTaker {
    _ddDrawable* drawable = nullptr;
    int x = 0;
    int y = 0;
};
/// What a press or a release at the point reaches, running nothing: a clip that has a script for it, or a button that
/// takes it. The point is offered to the clip within its bounds, and then to its children from the top down within
/// their reach, so that the hit area of a button counts wherever it lies.
TouchTaker ddDrawClip_findPressTaker(_ddDrawClip* clip, _ddPlayer* player, int x, int y);
TouchTaker ddDrawClip_findReleaseTaker(_ddDrawClip* clip, _ddPlayer* player, int x, int y);
/// Runs the scripts of what the touch reaches. True when it reached anything.
bool ddDrawClip_handlePress(_ddDrawClip* clip, _ddPlayer* player, int x, int y);
bool ddDrawClip_handleRelease(_ddDrawClip* clip, _ddPlayer* player, int x, int y);
/// The topmost button whose hit area holds the point, visible or not.
ddDrawButton* ddDrawClip_findButton(const _ddMatrix& matrix, _ddDrawClip* clip, int x, int y);

// Sounds. The accessors take a null clip.

void ddDrawClip_setSoundState(_ddDrawClip* clip, Flags<ClipSound> bits, bool on);
bool ddDrawClip_isStreamSoundPlaying(const _ddDrawClip* clip);
void ddDrawClip_setSoundTransform(_ddDrawClip* clip, const SoundTransform& transform);
SoundTransform ddDrawClip_getSoundTransform(const _ddDrawClip* clip);
ddMP3Decoder* ddDrawClip_getMP3Decoder(_ddDrawClip* clip);
void ddDrawClip_stopSounds(_ddPlayer* player, _ddDrawClip* clip);
/// With those of all clips below it.
void ddDrawClip_stopAllSounds(_ddPlayer* player, _ddDrawClip* clip);

// There is one kind of video and one quality.
inline void ddDrawClip_setEmbeddedVideo(_ddDrawClip*, bool) {}
inline void ddDrawClip_toggleQuality(_ddDrawClip*, int) {}

// Properties. Setting the position, a scale, the rotation, a size or the alpha ends following. Every setter sees to
// it that what it changes is redrawn.

inline bool ddDrawClip_isFollowing(const _ddDrawClip* clip) { return clip->clipFlags.has(ClipFlag::Following); }
void ddDrawClip_setFollowing(_ddDrawClip* clip, bool on);
void ddDrawClip_getAllFromMatrix(_ddDrawClip* clip);

inline int ddDrawClip_getX(const _ddDrawClip* clip) { return clip->matrix.tx; }
inline int ddDrawClip_getY(const _ddDrawClip* clip) { return clip->matrix.ty; }
void ddDrawClip_setX(_ddDrawClip* clip, int x);
void ddDrawClip_setY(_ddDrawClip* clip, int y);
void ddDrawClip_setXY(_ddDrawClip* clip, int x, int y);
void ddDrawClip_displaceXY(_ddDrawClip* clip, int dx, int dy);

double ddDrawClip_getXScale(const _ddDrawClip* clip);
double ddDrawClip_getYScale(const _ddDrawClip* clip);
double ddDrawClip_getRotation(const _ddDrawClip* clip);
void ddDrawClip_setXScale(_ddDrawClip* clip, double scale);
void ddDrawClip_setYScale(_ddDrawClip* clip, double scale);
void ddDrawClip_setRotation(_ddDrawClip* clip, double rotation);

/// Minus one pixel for a clip with nothing in it.
int ddDrawClip_getWidth(_ddDrawClip* clip);
int ddDrawClip_getHeight(_ddDrawClip* clip);
/// A negative size is ignored, and 0 gives a scale of 0.01.
void ddDrawClip_setWidth(_ddDrawClip* clip, int width);
void ddDrawClip_setHeight(_ddDrawClip* clip, int height);

double ddDrawClip_getAlpha(const _ddDrawClip* clip);
void ddDrawClip_setAlpha(_ddDrawClip* clip, double alpha);
inline bool ddDrawClip_isVisible(const _ddDrawClip* clip) { return clip->clipFlags.has(ClipFlag::Visible); }
void ddDrawClip_setVisible(_ddDrawClip* clip, bool visible);

inline bool ddDrawClip_getNeedCache(const _ddDrawClip* clip) { return clip->cacheAsBitmap; }
void ddDrawClip_setNeedCache(_ddDrawClip* clip, bool on);
void ddDrawClip_setNeedCacheByMatrix(_ddDrawClip* clip, bool on, const _ddMatrix& matrix);

/// The pointer in the clip's coordinates, in pixels.
double ddDrawClip_getXMouse(const _ddPlayer* player, const _ddDrawClip* clip);
double ddDrawClip_getYMouse(const _ddPlayer* player, const _ddDrawClip* clip);
/// Between the clip's own coordinates and the screen's, where bounds are and the host's screen fit applies.
void ddDrawClip_localToGlobal(const _ddDrawClip* clip, int* x, int* y);
void ddDrawClip_globalToLocal(const _ddDrawClip* clip, int* x, int* y);
/// Between the stage, where scripts' global points are, and the screen. The stage is the space that the root clip is
/// placed in, with the fit that it is placed with taken out, so a script that moves the root moves its clips on the
/// stage.
void ddDrawClip_stageToScreen(const _ddPlayer* player, int* x, int* y);
void ddDrawClip_screenToStage(const _ddPlayer* player, int* x, int* y);

/// Recomputes the global matrix and forgets the extent and the bounds.
void ddDrawClip_recalcMatrices(_ddDrawClip* clip);
void ddDrawClip_recalcMatrices_traversal(_ddDrawClip* clip);
/// Forgets the extent and the bounds of the clip and of every clip around it, and for a clip in a button's hit area
/// those of the button (ddDrawButton_forgetExtent). The clip may be null.
void ddDrawClip_forgetExtent(_ddDrawClip* clip);
/// Runs the player's update pass when the clip has no bounds yet. The player may be null.
void ddDrawClip_updateBounds(_ddDrawClip* clip, _ddPlayer* player);
/// Brings up to date what a hit test of the clip reads, and nothing else: the global matrices of the clips above it,
/// and its bounds and the placement of all that it holds, once any of those is stale. Whatever changes a clip's display
/// list, its drawing or the space of its children's bounds forgets its extent, so a stale clip has no bounds. Where the
/// clip's place is not that simple (in a button, under a bitmap cache, as a mask), the same is done for the nearest
/// clip above it whose place is. It puts on the player's dirty list what the update pass would have put there, so the
/// next redraw still repaints where the clips were. A clip that is not on the stage falls back to
/// ddDrawClip_updateBounds.
void ddDrawClip_updateForHitTest(_ddDrawClip* clip);
/// From the screen to the space of the clip's bounds, which the bitmap caches above it have their own spaces for.
void ddDrawClip_screenToBoundsSpace(_ddDrawClip* clip, int* x, int* y);
/// The clip's bounds on the screen.
_ddRect ddDrawClip_getBoundsOnScreen(_ddDrawClip* clip);

// Children. Those that answer a drawable answer null when nothing was placed.

/// A clip or a button gets its script object, named after its depth when it has no name. A clip takes over `object`
/// instead, when one is given.
_ddDrawable* ddDrawClip_addDisplayItem(_ddPlayer* player, _ddDrawClip* clip, ddCharacter* character, int depth,
                                       std::optional<std::string_view> name, int clipDepth, _ddActionMovieClip* object);
_ddDrawable* ddDrawClip_replaceDisplayItem(_ddPlayer* player, _ddDrawClip* clip, ddCharacter* character, int depth,
                                           std::optional<std::string_view> name, int clipDepth,
                                           _ddActionMovieClip* object);
_ddDrawClip* ddDrawClip_duplicateClip(_ddPlayer* player, _ddDrawClip* source, _ddDrawClip* parent,
                                      std::string_view name, int depth);
/// A symbol that is no movie clip places nothing.
_ddDrawClip* ddDrawClip_attachMovie(_ddPlayer* player, ddCharacter* symbol, _ddDrawClip* parent, std::string_view name,
                                    int depth);
_ddDrawClip* ddDrawClip_createEmptyMovieClip(_ddPlayer* player, _ddDrawClip* parent, std::string_view name, int depth);

/// Puts an instance of the definition in place of the object's clip. It takes over the object, the place, the looks and
/// the events. Nothing happens to a clip that is not its parent's own child.
void ddDrawClip_doLoadMovie(_ddPlayer* player, const std::shared_ptr<ddMovieClip>& definition,
                            _ddActionMovieClip* object);
/// The same for another likeness of what the clip shows, under a new matrix. The clip's scripts notice nothing.
void ddDrawClip_replaceDefinition(_ddDrawClip* clip, const std::shared_ptr<ddMovieClip>& definition,
                                  const _ddMatrix& matrix);
/// These two answer 0, or -1 without a player or an object. Only a clip that a script made can be removed.
int ddDrawClip_unloadMovie(_ddPlayer* player, _ddActionMovieClip* object);
int ddDrawClip_removeMovieclip(_ddPlayer* player, _ddActionMovieClip* object);
void ddDrawClip_swapDepths(_ddDrawClip* clip, int depth);

/// Only a clip masks a clip. It should have the clip depth kScriptMaskClipDepth.
inline void ddDrawClip_setMaskShape(_ddDrawClip* clip, _ddDrawable* mask) { clip->mask = mask; }

/// False for any other kind.
bool ddDrawClip_isDynamic(const _ddDrawable* drawable);
bool ddDrawClip_isExtern(const _ddDrawable* drawable);
inline void ddDrawClip_setDynamic(_ddDrawClip* clip) { clip->clipFlags.set(ClipFlag::Dynamic); }
void ddDrawClip_setExtern(_ddDrawClip* clip, std::shared_ptr<ddMovieClip> replacedDefinition);
