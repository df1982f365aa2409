// A bitmap as a character. It is never placed: bitmap fills paint from it.
#pragma once

#include <memory>

#include "graphics/fill.h"
#include "player/characters/character.h"

/// The nodes that follow its own BitmapSource are back-ups: colour transforms still to be applied.
struct ddBitmapCharacter final : ddCharacter, BitmapSource {
    static constexpr CharacterType kType = CharacterType::Bitmap;
    ddBitmapCharacter() : ddCharacter(kType) {}
};

std::shared_ptr<ddBitmapCharacter> dd_newBitmapCharacter(ImagePtr image);

/// Appends a back-up; false when the chain has that transform already.
bool ddBitmapCharacter_AddBackupBitmap(ddBitmapCharacter* bitmap, const _ddCXform& cxform);
/// When there is exactly one back-up, applies it to the pixels and drops it.
void ddBitmapCharacter_BackupBitmap(ddBitmapCharacter* bitmap);
