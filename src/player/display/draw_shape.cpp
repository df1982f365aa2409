/*
 * Places a shape instance on the display list, and finds the instance that masks a shape or a
 * morph. Updating passes the combined matrix to the instance and copies its bounds back to the
 * drawable.
 */
#include "player/display/draw_shape.h"

#include "graphics/shape_drawing.h"
#include "player/characters/shape_character.h"
#include "player/display/draw_clip.h"
#include "player/display/draw_morph.h"

_ddDrawShape::~_ddDrawShape() {
    auto* source = characterAs<ddShapeCharacter>(character.get());
    // A use count of 1 means that this drawable is the last owner. The instance is still alive
    // here, as members are released only after this body.
    if (source && instance.use_count() == 1) ddShapeCharacter_RemoveShapeInstance(source, instance.get());
}

void _ddDrawShape::getUpdateList(ddUpdateList* list, const _ddMatrix& parentMatrix) {
    ddShapeInstance_getUpdateList2(instance.get(), list, ddMatrix_multiply(parentMatrix, matrix));
    bounds = ddShapeInstance_getBounds(instance.get());
}

void _ddDrawShape::drawInImage(const DrawTarget& target, const _ddMatrix& parentMatrix, const _ddCXform& parentCXform) {
    DrawShapeInstance(instance.get(), ddMatrix_multiply(parentMatrix, matrix), ddCXform_compose(parentCXform, cxform),
                      target.render);
}

_ddRect _ddDrawShape::getRect() {
    // Only the shape's own matrix is applied, so the answer is in its parent's coordinates.
    return instance->shape ? ddMatrix_applyRect(matrix, ddShape_getBounds(instance->shape)) : ddInvalidRect;
}

DrawableHolder<_ddDrawShape> dd_newDrawShape(std::shared_ptr<_ddShapeInstance> instance) {
    auto shape = makeDrawable<_ddDrawShape>();
    shape->instance = std::move(instance);
    return shape;
}

DrawablePtr ddShapeCharacter_instantiate(ddShapeCharacter* character) {
    DrawablePtr shape = dd_newDrawShape(dd_newShapeInstance(character->shape.get()));
    shape->character = shareCharacter(character);
    return shape;
}

_ddShapeInstance* ddDrawShape_getMask(const _ddDrawable* masked) {
    _ddDrawable* mask = masked->mask.get();
    if (const auto* morph = drawableAs<_ddDrawMorph>(mask)) return morph->instance.get();
    if (const auto* clip = drawableAs<_ddDrawClip>(mask)) {
        // A clip masks only with its lowest child, and only if that is a shape: with shapes at
        // depths 1 and 5, the one at 1 counts. An empty clip answers null, just as no mask does.
        const auto& children = clip->displayList.byDepth;
        mask = children.empty() ? nullptr : children.begin()->second.get();
    }
    const auto* shape = drawableAs<_ddDrawShape>(mask);
    return shape ? shape->instance.get() : nullptr;
}

bool ddDrawShape_hitTest(const _ddMatrix& matrix, _ddDrawShape* shape, int x, int y) {
    return ddShapeInstance_hitTest(matrix, shape->instance.get(), x, y, ddDrawShape_getMask(shape));
}
