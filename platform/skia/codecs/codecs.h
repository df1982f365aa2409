// The image formats. Between here and a codec, pixels are R, G, B, A bytes in packed rows and not premultiplied.
#pragma once

#include <cstdio>
#include <span>

#include "skia/sk_bitmap.h"

using Bytes = std::span<const uint8_t>;

/// Gives a decoder its transparent pixels. False for a size that is empty or too large.
inline bool allocateImage(SkBitmap& image, int64_t width, int64_t height) {
    return width <= SkBitmap::kMaxSide && height <= SkBitmap::kMaxSide && width > 0 && height > 0 &&
           image.setConfig(SkBitmap::Config::kARGB_8888, static_cast<int>(width), static_cast<int>(height)) &&
           image.allocPixels();
}

// After a failure, the image holds anything.
bool decodeBmp(Bytes bytes, SkBitmap& image);
bool decodeGif(Bytes bytes, SkBitmap& image);
bool decodeJpeg(Bytes bytes, SkBitmap& image);
bool decodePng(Bytes bytes, SkBitmap& image);
bool decodeWebp(Bytes bytes, SkBitmap& image);

/// Ignores alpha.
bool encodeJpeg(const SkBitmap& image, int quality, std::FILE* file);
bool encodePng(const SkBitmap& image, std::FILE* file);
bool encodeWebp(const SkBitmap& image, int quality, std::FILE* file);
