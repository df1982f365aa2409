// A morph: two shapes with the same fills. The end shape has only points; the styles of both ends are in the start one.
#pragma once

#include <memory>

#include "graphics/shape.h"
#include "player/characters/character.h"

struct ddMorphShape final : ddCharacter {
    static constexpr CharacterType kType = CharacterType::MorphShape;
    ddMorphShape() : ddCharacter(kType) {}

    ShapePtr startShape;
    ShapePtr endShape;
};

std::shared_ptr<ddMorphShape> dd_newMorphShape(ShapePtr startShape, ShapePtr endShape);
