// Definitions of one frame that show a single picture.
#pragma once

#include "graphics/image.h"

struct ddMovieClip;

/// Makes a new definition show the image, as a bitmap (character 1) that fills a rectangle (character 2).
void ddPlayer_getShapeByImage(ddMovieClip* definition, ImagePtr image);
/// Places character 2 in the definition's first frame.
void ddPlayer_placeImageShape(ddMovieClip* definition);
