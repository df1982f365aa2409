// A shape as a character. Every placement has an instance of its own; the cache is for callers that would rather share.
#pragma once

#include <memory>
#include <vector>

#include "graphics/shape.h"
#include "player/characters/character.h"

struct _ddShapeInstance;

struct ddShapeCharacter final : ddCharacter {
    static constexpr CharacterType kType = CharacterType::Shape;
    ddShapeCharacter() : ddCharacter(kType) {}

    ShapePtr shape;
    /// The newest is last. An instance belongs to those who use it.
    std::vector<std::weak_ptr<_ddShapeInstance>> instanceCache;
};

std::shared_ptr<ddShapeCharacter> dd_newShapeCharacter(ShapePtr shape);

void ddShapeCharacter_AddShapeInstance(ddShapeCharacter* character, const std::shared_ptr<_ddShapeInstance>& instance);
/// The newest cached instance that was last drawn under `matrix` but for its translation, or else a new one.
std::shared_ptr<_ddShapeInstance> ddShapeCharacter_FindShapeInstance(ddShapeCharacter* character,
                                                                     const _ddMatrix& matrix);
/// Ignores an instance that is null or not cached.
void ddShapeCharacter_RemoveShapeInstance(ddShapeCharacter* character, const _ddShapeInstance* instance);
