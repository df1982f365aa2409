/*
 * Routes the operations common to all drawables to the code for each kind, and keeps the shared
 * head consistent around those calls. Creation switches on the character's type, while hit tests,
 * masks and unlinking go by the drawable's own type. The setters first ask a clip whether it still
 * follows its timeline. The update pass ties these together: setters leave flags and new values
 * behind, and the pass turns them into areas to redraw and then clears the flags.
 */
#include "player/display/drawable.h"

#include "action/script_turn.h"
#include "player/characters/button.h"
#include "player/characters/morph_shape.h"
#include "player/characters/movie_clip.h"
#include "player/characters/shape_character.h"
#include "player/characters/text.h"
#include "player/characters/text_field.h"
#include "player/characters/video_character.h"
#include "player/display/draw_button.h"
#include "player/display/draw_clip.h"
#include "player/display/draw_morph.h"
#include "player/display/draw_shape.h"
#include "player/display/draw_video.h"
#include "player/text/draw_text.h"
#include "player/text/draw_text_field.h"

void dd_destroyDrawable(_ddDrawable* drawable) { delete drawable; }

DrawablePtr ddCharacter_instantiate(_ddPlayer* player, ddCharacter* character) {
    if (!character) return nullptr;
    switch (character->type) {
        case CharacterType::Shape: return ddShapeCharacter_instantiate(characterAs<ddShapeCharacter>(character));
        case CharacterType::MorphShape: return ddMorphShape_instantiate(characterAs<ddMorphShape>(character));
        case CharacterType::Button: return ddButton_instantiate(player, characterAs<ddButton>(character));
        case CharacterType::Text: return ddText_instantiate(characterAs<ddText>(character));
        case CharacterType::MovieClip: return ddMovieClip_instantiate(player, characterAs<ddMovieClip>(character));
        case CharacterType::TextField: return ddTextField_instantiate(player, characterAs<ddTextField>(character));
        case CharacterType::Video: return ddVideoCharacter_instantiate(characterAs<ddVideoCharacter>(character));
        default: return nullptr;
    }
}

// Depth, character and shownBounds keep their values, so the area last shown can still be redrawn
// after this.
void ddDrawable_init(_ddDrawable* drawable) {
    drawable->flags = {};
    drawable->clipDepth = kNoClipDepth;
    drawable->mask = nullptr;
    drawable->matrix = ddIdentityMatrix;
    drawable->bounds = ddInvalidRect;
    drawable->cxform = ddEmptyCXform;
}

void ddDrawable_getUpdateList(_ddDrawable* drawable, ddUpdateList* list, const _ddMatrix& parentMatrix) {
    // The order matters. The kind's pass compares new bounds with shownBounds, so that field may
    // only be overwritten at the end, and NeedsUpdate must add the bounds this call has just
    // computed. Clearing the flags drops Mark too, so marks set by a timeline do not outlive an
    // update pass.
    drawable->getUpdateList(list, parentMatrix);
    if (drawable->flags.has(DrawableFlag::NeedsUpdate)) ddUpdateList_includeRect(list, drawable->bounds);
    drawable->flags = {};
    drawable->shownBounds = drawable->bounds;
}

void ddDrawable_setMatrix(_ddDrawable* drawable, const _ddMatrix& matrix) {
    auto* clip = drawableAs<_ddDrawClip>(drawable);
    if (clip && !ddDrawClip_isFollowing(clip)) return;
    drawable->matrix = matrix;
    // Works from the matrix stored just above, so it has to come second.
    if (clip) ddDrawClip_recalcMatrices(clip);
}

void ddDrawable_setCXform(_ddDrawable* drawable, const _ddCXform& cxform, bool fromTimeline) {
    const auto* clip = drawableAs<_ddDrawClip>(drawable);
    // Unlike a matrix, a colour transform set with fromTimeline false still reaches a clip that
    // has stopped following.
    if (fromTimeline && clip && !ddDrawClip_isFollowing(clip)) return;
    // Setting an equal transform again, as a timeline may do on every frame, causes no redraw.
    if (ddCXform_equals(drawable->cxform, cxform)) return;
    drawable->cxform = cxform;
    ddDrawable_setNeedsUpdate(drawable);
}

void ddDrawable_setMaskDrawable(_ddDrawable* drawable, _ddDrawable* mask) {
    using enum DrawableType;
    // A mask of another kind is refused and the present mask stays. Null passes this test and so
    // clears it.
    if (mask && mask->type != Shape && mask->type != Morph && mask->type != Clip) return;
    if (auto* shape = drawableAs<_ddDrawShape>(drawable)) ddDrawShape_setMaskShape(shape, mask);
    if (auto* clip = drawableAs<_ddDrawClip>(drawable)) ddDrawClip_setMaskShape(clip, mask);
}

bool ddDrawable_hitTest(const _ddMatrix& matrix, _ddDrawable* drawable, int x, int y) {
    // Charged for every drawable tested, including kinds that can never be hit, so a walk over a
    // large tree uses up the turn. The result is not looked at here.
    ScriptTurn::charge(1);
    switch (drawable->type) {
        case DrawableType::Shape: return ddDrawShape_hitTest(matrix, drawableAs<_ddDrawShape>(drawable), x, y);
        case DrawableType::Button: return ddDrawButton_hitTest(matrix, drawableAs<ddDrawButton>(drawable), x, y);
        case DrawableType::Text: return ddDrawText_hitTest(matrix, drawableAs<ddDrawText>(drawable), x, y);
        case DrawableType::Clip: return ddDrawClip_hitTest(matrix, drawableAs<_ddDrawClip>(drawable), x, y);
        // Morphs, text fields, videos and script drawings end here and are never hit.
        default: return false;
    }
}

void ddDrawable_unlink(_ddPlayer* player, _ddDrawable* drawable, ddUpdateList* list) {
    // A clip handles its own area and its subtree, so nothing below runs for it.
    if (auto* clip = drawableAs<_ddDrawClip>(drawable)) return ddDrawClip_unlink(player, clip, list);
    // The area last shown is what has to be repainted; bounds may have changed since then.
    ddUpdateList_includeRect(list, drawable->shownBounds);
    if (auto* button = drawableAs<ddDrawButton>(drawable)) ddDrawButton_unlink(player, button, list);
}
