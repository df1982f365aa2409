// One playing movie and everything built from it. All of it is guarded by the engine lock, except the atomic fields
// and the point list. A player is neither destroyed nor swept while it is busy, so a walk over its lists or its tree
// that runs scripts may keep plain pointers to clips and buttons; whether they are still on the stage is another thing.
#pragma once

#include <array>
#include <atomic>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

#include "action/action_engine.h"
#include "action/classes/interval_timers.h"
#include "action/classes/listener_object.h"
#include "action/script_turn.h"
#include "graphics/current_stage.h"
#include "graphics/theme_colors.h"
#include "graphics/update_list.h"
#include "player/action_queue.h"
#include "player/display/drawable.h"
#include "player/event_handlers.h"
#include "player/player_input.h"
#include "player/reader/reader.h"
#include "player/sound/sound_mixer.h"
#include "player/text/device_font.h"

struct _ddActionMovieClip;
struct _ddDrawClip;
struct ddMovieClip;

/// What the engine is asked to do at its next tick.
enum class PlayerRequest : uint32_t {
    Reload = 0x1,
    Stop = 0x2,
    Close = 0x4,
    Busy = 0x8,  ///< No request: a BusyScope is open.
    Pause = 0x10,
    Resume = 0x20,
    CloseAll = 0x40,
};

/// Flags that any thread may read and change.
class PlayerRequests {
public:
    using Set = Flags<PlayerRequest>;

    Set get() const noexcept { return Set::fromWord(word_.load(std::memory_order_relaxed)); }
    bool has(Set bits) const noexcept { return get().has(bits); }
    void set(Set bits) noexcept { word_.fetch_or(bits.word()); }
    void clear(Set bits) noexcept { word_.fetch_and(~bits.word()); }

private:
    std::atomic<uint32_t> word_ = 0;
};

/// A clip that ends, or is removed, leaves a null entry: a walk by index survives whatever scripts do meanwhile.
using ClipList = std::vector<Weak<_ddDrawClip>>;

struct _ddPlayer : WeakTarget {
    _ddPlayer();
    ~_ddPlayer();

    // The movie.
    ReaderPtr reader;
    std::shared_ptr<ddMovieClip> playClip;
    /// Null until a movie has been read.
    DrawableHolder<_ddDrawClip> rootClip;
    /// Null until then too.
    SoundMixerPtr soundMixer;
    /// Fits the movie to the screen.
    _ddMatrix rootMatrix = ddEmptyMatrix;
    /// The fit that the root clip is placed with: the root matrix that it last followed. A root that a script has
    /// touched keeps its place when the screen changes, and scripts' global points keep theirs with it.
    _ddMatrix placedFit = ddEmptyMatrix;
    uint32_t backgroundColor = _ddReader::kNoBackground;
    ThemeColors theme;
    /// Changes when a script replaces the movie. Whatever was running for the old one then ends at once.
    uint32_t generation = 0;

    // Pace, in milliseconds.
    float frameRate = 0;
    std::vector<int> frameIntervals;
    int currentInterval = 0;

    PlayerRequests requests;
    int busyScopes = 0;

    // Script state.
    std::array<_ddActionValue, 16> registers;
    TraceFunction traceFunction = nullptr;
    void* traceData = nullptr;
    int32_t startTicks = 0;
    _ddActionContext* currentContext = nullptr;
    Ref<_ddActionObject> globalObject;
    Ref<_ddActionObject> envObject;
    Ref<ddActionListenerObject> keyObject;
    Ref<ddActionListenerObject> mouseObject;
    TimerArrayPtr timers;

    // What a frame works through.
    ClipList activeClips;
    ClipList endOfFrameClips;
    ActionQueue frameActions;
    /// Removed clips and buttons, until the end of the next drain.
    std::vector<DrawablePtr> unloadList;
    _ddEventHandlerSet handlers;

    // What the ceilings are checked against.
    size_t liveDrawables = 0;
    size_t cachedImageBytes = 0;
    /// The level in the display tree of the drawable that is being made; 0 for a root.
    int placingLevel = 0;
    int nestedPlacements = 0;

    // Input.
    ddPointList pointList;
    KeyTable keyDownTable;
    KeyTable keyUpTable;
    /// The key that is being dispatched.
    std::atomic<int16_t> keyCode = 0;
    /// On the stage, in 1/1024 pixel.
    std::atomic<int32_t> pointerX = 0;
    std::atomic<int32_t> pointerY = 0;
    Weak<ddDrawButton> activeButton;
    bool pointerDown = false;
    bool overButton = false;
    Weak<_ddDrawClip> dragClip;
    _ddRect dragConstraint;

    // The screen, in pixels: where the movie's corner lies on the host's surface, and its size.
    std::atomic<int> screenX = 0;
    std::atomic<int> screenY = 0;
    int screenWidth = 0;
    int screenHeight = 0;

    // Drawing.
    /// What may be drawn to.
    _ddRect bounds;
    ddUpdateList updateList;
    /// What a change of the bounds brought into view. The engine moves it to the update list.
    ddUpdateList exposedList;
    /// Takes the changes of what is not shown.
    ddUpdateList discardedList;
    /// Set by the engine for one frame, in which every cache that depends on a matrix is rebuilt.
    bool sizeChanged = false;
    /// The next update pass dirties the whole bounds.
    bool fullRedraw = false;
    /// A script's mask changed in this update pass, perhaps after the clips that it masks had had theirs.
    bool masksChanged = false;
    /// Counts the passes that have worked out bounds, whole or for a hit test, so that what forgets an extent can tell
    /// whether one has run since it last did.
    uint32_t boundsPasses = 0;
    /// Follows the fields above from one update pass to the next.
    StageInfo stage;
    ddImage* targetImage = nullptr;
    std::unique_ptr<_ddRender> mainRender;
    std::unique_ptr<_ddRender> cacheRender;
    bool cacheRenderInUse = false;
    CFont font;
};

/// The current player, for those that are given none. Change it through ddPlayer_makeCurrent.
extern _ddPlayer* globalPlayer;
/// Null leaves no player current.
void ddPlayer_makeCurrent(_ddPlayer* player);

/// Keeps the player busy, inside a script turn. Open one around everything that may run a script; they nest.
class BusyScope {
public:
    explicit BusyScope(_ddPlayer* player) noexcept : player_(player) {
        if (player_ && player_->busyScopes++ == 0) player_->requests.set(PlayerRequest::Busy);
    }
    ~BusyScope() {
        if (player_ && --player_->busyScopes == 0) player_->requests.clear(PlayerRequest::Busy);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    ScriptTurn turn_;
    _ddPlayer* player_;
};

inline bool ddPlayer_isBusy(const _ddPlayer* player) { return player->requests.has(PlayerRequest::Busy); }

// Creation and destruction

/// Never while it is busy. A player that is not the current one leaves `globalPlayer` alone. Null is ignored.
void dd_destroyPlayer(_ddPlayer* player);
/// For the player that a script set aside.
inline void dd_destroyPausePlayer(_ddPlayer* player) { dd_destroyPlayer(player); }
using PlayerPtr = Owned<_ddPlayer, dd_destroyPlayer>;

/// Makes the player current and gives it its script state. The global object must have been built.
void ddPlayer_init(_ddPlayer* player);

// The caller keeps the bytes or the file until the movie has been read. The size is the screen's, in pixels.
PlayerPtr dd_newPlayer_file_size2(std::span<const uint8_t> bytes, int width, int height);
PlayerPtr dd_newPlayer_file_size(std::FILE* file, int width, int height);
PlayerPtr dd_newPlayer_file(std::FILE* file, const ddImage* image);

/// Reads the movie and fits it to the screen, or without a screen size scales it by `percent` when that is positive.
/// 0, or -1 when it is no movie.
int ddPlayer_readMovie(_ddPlayer* player, int percent);
/// Reads another movie and plays it in place of the present one, which stays when that fails. A script may call it.
bool ddPlayer_replaceMovie(_ddPlayer* player, ReaderPtr reader);

/// The instance of a definition on a level, with its script object.
DrawableHolder<_ddDrawClip> ddMovieClip_makeRootClip(_ddPlayer* player, ddMovieClip* definition, int level);

/// Scales the root to the screen, or without a screen size by `percent`, and makes screen and bounds that large.
void ddPlayer_fitToScreen(_ddPlayer* player, int percent);
/// Makes the matrix the fit of the screen, and the root clip's unless a script has touched the root.
void ddPlayer_setRootMatrix(_ddPlayer* player, const _ddMatrix& matrix);

// Frame intervals

/// The smallest interval sets the pace. One that is not positive is ignored.
void ddPlayer_addFrameInterval(_ddPlayer* player, int milliseconds);
/// Takes back the interval that a script added for the definition, unless it is the only one.
void ddPlayer_clearFrameInterval(_ddPlayer* player, const ddMovieClip* definition);
int ddPlayer_getMinInterval(const _ddPlayer* player);

// The frame: drain, step, drain, end-of-frame actions

/// Advances every active clip, queues the enter-frame handlers and brings each clip to its frame.
void ddPlayer_step(_ddPlayer* player);
/// Runs one block in a context that is the player's current one meanwhile, and answers its result.
_ddActionValue ddPlayer_runFrameAction(_ddPlayer* player, ActionPtr block, _ddActionObject* target);
/// Runs the queued actions and those that they queue, up to the ceiling, and answers 0. Then it destroys what was
/// removed, unless the caller has a BusyScope open.
int ddPlayer_executeFrameActions(_ddPlayer* player);
void ddPlayer_executeOnEndActions(_ddPlayer* player);

// Lists

/// The clip's onEnd runs at the end of this frame.
void ddPlayer_addEndOfFrameClip(_ddPlayer* player, _ddDrawClip* clip);
void ddPlayer_addItemToList(ClipList* list, _ddDrawClip* clip);
/// Inserts behind the first `count` entries. Not while the list is walked.
void ddPlayer_insertListItemAfter(ClipList* list, size_t count, _ddDrawClip* clip);
/// Nulls the first entry that holds the clip.
void ddPlayer_removeItemFromList(ClipList* list, const _ddDrawClip* clip);

// Each of these ignores a drawable of another kind.
void ddPlayer_addActiveClip(_ddPlayer* player, _ddDrawable* clip);
void ddPlayer_removeActiveClip(_ddPlayer* player, _ddDrawable* clip);
void ddPlayer_removeActiveButton(_ddPlayer* player, _ddDrawable* button);
void ddPlayer_addUnloadClip(_ddPlayer* player, DrawablePtr clip);
void ddPlayer_addUnloadButton(_ddPlayer* player, DrawablePtr button);

/// Queues each block of the chain, as far as the ceiling allows. Nothing without a block or a target.
void ddPlayer_addFrameAction(_ddPlayer* player, const ActionPtr& chain, _ddActionObject* target);
/// Drops what is queued for the object.
void ddPlayer_removeObjectAction(_ddPlayer* player, const _ddActionObject* object);

// A clip that listens already keeps its earlier handler.
void ddPlayer_registerMouseDownListener(_ddPlayer* player, _ddDrawClip* clip, ActionPtr actions);
void ddPlayer_registerMouseUpListener(_ddPlayer* player, _ddDrawClip* clip, ActionPtr actions);
void ddPlayer_registerKeyDownListener(_ddPlayer* player, _ddDrawClip* clip, ActionPtr actions);
void ddPlayer_registerKeyUpListener(_ddPlayer* player, _ddDrawClip* clip, ActionPtr actions);
void ddPlayer_registerEnterFrameListener(_ddPlayer* player, _ddDrawClip* clip, ActionPtr actions);
// These two replace it, and null removes it.
void ddPlayer_registerPressListener(_ddPlayer* player, _ddDrawClip* clip, ActionPtr actions);
void ddPlayer_registerReleaseListener(_ddPlayer* player, _ddDrawClip* clip, ActionPtr actions);
void ddPlayer_removeEnterFrameListener(_ddPlayer* player, _ddDrawClip* clip);
/// From all lists, once: later handlers of its script object belong to the clip that took that over.
void ddPlayer_removeClipEventHandlers(_ddPlayer* player, _ddDrawClip* clip);

// Drawing

/// The update pass. True when the frame has a dirty rectangle.
bool ddPlayer_updateList(_ddPlayer* player);
/// The same for a script that needs bounds now; its turn pays for it. The player may be null.
void ddPlayer_updateBounds(_ddPlayer* player);
/// Draws what meets the dirty rectangles through the main renderer, which the caller has bound, clipped and cleared.
/// Answers the rectangles, valid until the update list changes.
std::span<const _ddRect> ddPlayer_drawInImage(_ddPlayer* player, ddImage* image);
/// The union of `rect` and the dirty rectangles.
_ddRect ddPlayer_getUpdateRect(const _ddPlayer* player, const _ddRect& rect);
void ddPlayer_clearUpdateList(_ddPlayer* player);

/// Fits the movie to the image, which the caller keeps, and draws all of it there.
void ddPlayer_setImage(_ddPlayer* player, ddImage* image);
/// All that drawing a frame into the image takes. True when anything was drawn; `drawn` may be null.
bool ddPlayer_updateDisplay(_ddPlayer* player, ddImage* image, std::vector<_ddRect>* drawn = nullptr);

/// In pixels. With `expose`, what the new bounds bring into view goes on the exposed list.
void ddPlayer_setUpdateBounds(_ddPlayer* player, int x, int y, int width, int height, bool expose);
/// With `cutBounds`, the bounds start at the first pixel that lies on the host's surface.
void ddPlayer_setPosition(_ddPlayer* player, int x, int y, bool cutBounds);

// Theme colours

/// The player keeps a copy.
inline void ddPlayer_ThemeChanged(_ddPlayer* player, std::span<const uint32_t> keyColors,
                                  std::span<const uint32_t> replacementColors) {
    player->theme = ThemeColors(keyColors, replacementColors);
}
inline std::optional<uint32_t> ddPlayer_getThemeColor(const _ddPlayer* player, uint32_t color) {
    return player->theme.lookUp(color);
}

// Accessors

inline float ddPlayer_getFrameRate(const _ddPlayer* player) { return player->frameRate; }
inline uint32_t ddPlayer_getBackgroundColor(const _ddPlayer* player) { return player->backgroundColor; }
inline ddUpdateList* ddPlayer_getUpdateList(_ddPlayer* player) { return &player->updateList; }
/// The root clip's instance, and its script object. Both are null until a movie has been read.
inline _ddDrawClip* ddPlayer_getPlayClip(const _ddPlayer* player) { return player->rootClip.get(); }
_ddActionMovieClip* ddPlayer_getRootClip(const _ddPlayer* player);
inline _ddActionObject* ddPlayer_getGlobals(const _ddPlayer* player) { return player->globalObject.get(); }
/// 0 while no script runs.
int ddPlayer_actionStackDepth(const _ddPlayer* player);
/// The context that many steps out from the current one, or null.
_ddActionContext* ddPlayer_actionContextAtDepth(const _ddPlayer* player, int steps);
inline int ddPlayer_getFreeMemory(const _ddPlayer*) { return 0; }
