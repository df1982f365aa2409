/*
 * Turns an image into a one-frame definition by registering a bitmap character and a rectangle
 * filled with it, then placing the rectangle on the timeline, where it is looked up by its id and
 * so has to be registered first.
 */
#include "player/image_clip.h"

#include "player/characters/bitmap_character.h"
#include "player/characters/movie_clip.h"
#include "player/characters/shape_character.h"

namespace {

constexpr uint16_t kBitmapId = 1;
constexpr uint16_t kPictureId = 2;
constexpr int kPictureDepth = 1 - kFileDepthOffset;

}  // namespace

void ddPlayer_getShapeByImage(ddMovieClip* definition, ImagePtr image) {
    // Both sizes are read before the image is moved into the bitmap character.
    const int32_t width = pixelsToFixed(ddImage_getWidth(image.get()));
    const int32_t height = pixelsToFixed(ddImage_getHeight(image.get()));
    definition->headerFrameCount = 1;
    ddMovieClip_setWidth(definition, width);
    ddMovieClip_setHeight(definition, height);

    const std::shared_ptr<ddBitmapCharacter> bitmap = dd_newBitmapCharacter(std::move(image));
    ddMovieClip_addCharacter(definition, kBitmapId, bitmap);

    ShapePtr shape = dd_newShape();
    ddShape_addFill(shape.get(), dd_newClippedBitmapFill(bitmap.get(), ddIdentityMatrix));
    // The outline goes right, down, left and up from the origin, with y pointing down, so the
    // inside lies to the right of each edge.
    ddShape_setRightFill(shape.get(), 0, 1);
    ddShape_lineTo(shape.get(), width, 0);
    ddShape_lineTo(shape.get(), width, height);
    ddShape_lineTo(shape.get(), 0, height);
    ddShape_lineTo(shape.get(), 0, 0);
    ddShape_end(shape.get());
    ddMovieClip_addCharacter(definition, kPictureId, dd_newShapeCharacter(std::move(shape)));
    ddPlayer_placeImageShape(definition);
}

void ddPlayer_placeImageShape(ddMovieClip* definition) {
    ddTimeline_placeCharacter(definition->timeline.get(), ddMovieClip_getCharacter(definition, kPictureId),
                              kPictureDepth, ddIdentityMatrix, ddEmptyCXform, -1, kNoClipDepth);
}
