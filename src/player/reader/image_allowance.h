// The check that every image of a movie passes before its pixels are allocated.
#pragma once

#include <cstdint>

#include "graphics/image.h"
#include "player/reader/inflater.h"
#include "player/reader/movie_account.h"

/// A transparent image, charged to the movie. Null when it is beyond the limits, and when `dataLength` bytes could not
/// hold that many pixels even at the best compression. A small image is spared that test: it shows what its data gave.
inline ImagePtr newMovieImage(MovieAccount* account, uint32_t width, uint32_t height, size_t dataLength) {
    constexpr uint64_t kSmallImagePixels = 512 * 512;
    const uint64_t pixels = uint64_t{width} * height;
    const uint64_t bytes = pixels * sizeof(uint32_t);
    if (bytes > limits::kImageBytes || pixels > kSmallImagePixels + dataLength * Inflater::kGreatestRatio)
        return nullptr;
    return account->charge(bytes) ? dd_newImage(static_cast<int>(width), static_cast<int>(height)) : nullptr;
}
