// The head of everything on the stage. A display list owns its drawables. Scripts run in the middle of most walks over
// the tree and may remove anything, so a removed clip or button only moves to the player's unload list, which is
// emptied when no script is running; other kinds run no scripts and end at once.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/flags.h"
#include "foundation/holders.h"
#include "foundation/tally.h"
#include "foundation/weak.h"
#include "graphics/cxform.h"
#include "graphics/matrix.h"
#include "graphics/rect.h"
#include "player/characters/timeline_items.h"

struct _ddPlayer;
struct _ddRender;
struct ddCharacter;
struct ddDrawButton;
struct ddImage;
struct ddUpdateList;

enum class DrawableType {
    DynamicShape = -1,
    Shape = 0,
    Morph = 1,
    Button = 3,
    Text = 4,
    Clip = 6,
    TextField = 7,
    Video = 10,
};

enum class DrawableFlag : uint8_t {
    Mark = 0x1,         ///< The timeline's current frame still places it.
    NeedsUpdate = 0x2,  ///< The next update pass redraws its bounds.
    Invalidated = 0x4,
    ChildInvalidated = 0x8,
};

/// The clip depth of a clip that a script made a mask: its list never draws it, and it covers none of its neighbours.
inline constexpr int kScriptMaskClipDepth = 0;

/// Where one draw pass paints; the same for the whole tree.
struct DrawTarget {
    ddImage* image;
    /// Only what meets these rectangles is drawn.
    const ddUpdateList* dirty;
    _ddRender* render;
    /// How many more drawables the frame may visit. A mask is drawn once for every clip that it masks.
    int* drawsLeft = nullptr;
    /// The outlines of a mask are being submitted.
    bool asMask = false;
    /// Maps the stage to the image; the identity except inside a bitmap cache.
    _ddMatrix fromStage = ddIdentityMatrix;
};

struct _ddDrawable : WeakTarget {
    explicit _ddDrawable(DrawableType type) : type(type) {}
    virtual ~_ddDrawable() = default;

    /// The update pass: recomputes `bounds` and adds what changed to the list.
    virtual void getUpdateList(ddUpdateList* list, const _ddMatrix& parentMatrix) = 0;
    /// The draw pass.
    virtual void drawInImage(const DrawTarget& target, const _ddMatrix& parentMatrix,
                             const _ddCXform& parentCXform) = 0;
    /// The extent in the parent's coordinates.
    virtual _ddRect getRect() = 0;

    const DrawableType type;
    /// What it was made from, or null. It keeps that character's whole movie alive.
    std::shared_ptr<ddCharacter> character;
    Flags<DrawableFlag> flags;
    /// Negative when a timeline placed it, 0 and up when a script did.
    int depth = 0;
    /// A mask covers the drawables after it in its list up to this depth.
    int clipDepth = kNoClipDepth;
    Weak<_ddDrawable> mask;
    _ddMatrix matrix = ddIdentityMatrix;
    /// On the stage, as of the last update pass.
    _ddRect bounds = ddInvalidRect;
    _ddCXform cxform = ddEmptyCXform;

    /// The bounds of the last update pass, which nothing else touches: what must be redrawn when the drawable goes.
    _ddRect shownBounds = ddInvalidRect;
    /// The neighbour that masked it at the last update pass, or itself as a script's mask. Only ever compared.
    const _ddDrawable* shownUnder = nullptr;
    /// The button that holds it at the top of its hit area, which nothing else links it to; null elsewhere.
    Weak<ddDrawButton> hitAreaOf;
    /// Counts it among its player's live drawables, from the time that it is placed.
    Tally tally;
};

void dd_destroyDrawable(_ddDrawable* drawable);

/// Every kind is held through this, so that a holder of one kind converts to a holder of any drawable.
template <class Kind>
using DrawableHolder = Owned<Kind, dd_destroyDrawable>;
using DrawablePtr = DrawableHolder<_ddDrawable>;

template <class Kind, class... Arguments>
DrawableHolder<Kind> makeDrawable(Arguments&&... arguments) {
    return DrawableHolder<Kind>(new Kind(std::forward<Arguments>(arguments)...));
}

/// The drawable as the record Kind, or null when it is null or of another kind.
template <class Kind>
Kind* drawableAs(_ddDrawable* drawable) noexcept {
    return drawable && drawable->type == Kind::kType ? static_cast<Kind*>(drawable) : nullptr;
}

/// A new drawable of the character; null for no character and for one that is never placed. A movie clip's init action
/// runs first.
DrawablePtr ddCharacter_instantiate(_ddPlayer* player, ddCharacter* character);

/// Gives the head its starting values again.
void ddDrawable_init(_ddDrawable* drawable);

/// The kind's update pass. It adds the bounds of a drawable that needs an update, and uses up all flags.
void ddDrawable_getUpdateList(_ddDrawable* drawable, ddUpdateList* list, const _ddMatrix& parentMatrix);
inline void ddDrawable_drawInImage(_ddDrawable* drawable, const DrawTarget& target, const _ddMatrix& parentMatrix,
                                   const _ddCXform& parentCXform) {
    drawable->drawInImage(target, parentMatrix, parentCXform);
}
inline _ddRect ddDrawable_getRect(_ddDrawable* drawable) { return drawable->getRect(); }

inline DrawableType ddDrawable_getType(const _ddDrawable* drawable) { return drawable->type; }
inline int ddDrawable_getDepth(const _ddDrawable* drawable) { return drawable ? drawable->depth : -1; }
inline _ddMatrix ddDrawable_getMatrix(const _ddDrawable* drawable) { return drawable->matrix; }
inline _ddCXform ddDrawable_getCXform(const _ddDrawable* drawable) { return drawable->cxform; }
inline _ddRect ddDrawable_getBounds(const _ddDrawable* drawable) { return drawable->bounds; }

/// A clip that no longer follows its timeline keeps its own matrix.
void ddDrawable_setMatrix(_ddDrawable* drawable, const _ddMatrix& matrix);
/// Such a clip also ignores a transform that comes from a timeline.
void ddDrawable_setCXform(_ddDrawable* drawable, const _ddCXform& cxform, bool fromTimeline);

inline void ddDrawable_setMark(_ddDrawable* drawable) { drawable->flags.set(DrawableFlag::Mark); }
inline void ddDrawable_clearMark(_ddDrawable* drawable) { drawable->flags.clear(DrawableFlag::Mark); }
inline bool ddDrawable_getMark(const _ddDrawable* drawable) { return drawable->flags.has(DrawableFlag::Mark); }
inline void ddDrawable_setNeedsUpdate(_ddDrawable* drawable) { drawable->flags.set(DrawableFlag::NeedsUpdate); }

// The update pass finds every change by itself, so there is nothing to invalidate.
inline void ddDrawable_setInvalidated(_ddDrawable*) {}
inline void ddDrawable_setChildInvalidated(_ddDrawable*) {}
inline void ddDrawable_clearInvalidated(_ddDrawable* drawable) {
    if (drawable) drawable->flags.clear(DrawableFlag::Invalidated);
}
inline void ddDrawable_clearChildInvalidated(_ddDrawable* drawable) {
    if (drawable) drawable->flags.clear(DrawableFlag::ChildInvalidated);
}

/// Only shapes and clips take a mask, and only a shape, a morph or a clip can be one. Null takes the mask away.
void ddDrawable_setMaskDrawable(_ddDrawable* drawable, _ddDrawable* mask);

/// Whether the point, which `matrix` maps to the stage, lies on a shape or a static text. Visibility does not count.
bool ddDrawable_hitTest(const _ddMatrix& matrix, _ddDrawable* drawable, int x, int y);

/// Takes a subtree that leaves the stage off the player's lists, and adds its area to `list`.
void ddDrawable_unlink(_ddPlayer* player, _ddDrawable* drawable, ddUpdateList* list);
