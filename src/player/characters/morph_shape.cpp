/*
 * Makes a morph character that takes the start and end shapes over by move and stores them without
 * comparing them.
 */
#include "player/characters/morph_shape.h"

namespace {

void dd_destroyMorphShape(ddMorphShape* morph) { delete morph; }

}  // namespace

std::shared_ptr<ddMorphShape> dd_newMorphShape(ShapePtr startShape, ShapePtr endShape) {
    std::shared_ptr<ddMorphShape> morph(new ddMorphShape, dd_destroyMorphShape);
    morph->startShape = std::move(startShape);
    morph->endShape = std::move(endShape);
    return morph;
}
