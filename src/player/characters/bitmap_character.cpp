/*
 * Makes bitmap characters and keeps the chain of colour transforms that wait behind each one.
 * Adding walks from the bitmap's own node and appends at the tail; folding moves a lone back-up
 * into the head and the pixels.
 */
#include "player/characters/bitmap_character.h"

namespace {

void dd_destroyBitmapCharacter(ddBitmapCharacter* bitmap) { delete bitmap; }

}  // namespace

std::shared_ptr<ddBitmapCharacter> dd_newBitmapCharacter(ImagePtr image) {
    std::shared_ptr<ddBitmapCharacter> bitmap(new ddBitmapCharacter, dd_destroyBitmapCharacter);
    bitmap->image = std::move(image);
    return bitmap;
}

bool ddBitmapCharacter_AddBackupBitmap(ddBitmapCharacter* bitmap, const _ddCXform& cxform) {
    // The bitmap's own transform is compared too, so a back-up equal to it is refused.
    for (BitmapSource* node = bitmap; !ddCXform_equals(node->cxform, cxform); node = node->next.get()) {
        if (node->next) continue;
        node->next = std::make_unique<BitmapSource>();
        node->next->cxform = cxform;
        return true;
    }
    return false;
}

void ddBitmapCharacter_BackupBitmap(ddBitmapCharacter* bitmap) {
    if (!bitmap->next || bitmap->next->next) return;
    // Copied before the reset frees the node that it comes from.
    bitmap->cxform = bitmap->next->cxform;
    bitmap->next.reset();
    if (bitmap->image) ddImage_ApplyCXform(bitmap->image.get(), bitmap->cxform);
}
