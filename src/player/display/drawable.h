// The head of everything on the stage. A display list owns its drawables. Scripts run in the middle of most walks over
// the tree and may remove anything, so a removed clip or button only moves to the player's unload list, which is
// emptied when no script is running; other kinds run no scripts and end at once.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/flags.h"
#include "foundation/holders.h"
#include "foundation/weak.h"
#include "graphics/cxform.h"
#include "graphics/matrix.h"
#include "graphics/rect.h"

struct _ddPlayer;
struct _ddRender;
struct ddCharacter;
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

/// The clip depth of a drawable that is no mask.
inline constexpr int kNoClipDepth = -1;

/// Where one draw pass paints; the same for the whole tree.
struct DrawTarget {
    ddImage* image;
    /// Only what meets these rectangles is drawn.
    const ddUpdateList* dirty;
    _ddRender* render;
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
