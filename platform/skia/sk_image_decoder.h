// Reads PNG, JPEG, GIF (its first frame), BMP and WebP, telling them apart by their first bytes. The bytes are not
// trusted. Any number of threads may decode at once.
#pragma once

#include <span>

#include "skia/sk_bitmap.h"

/// On success the bitmap is ARGB_8888 with packed rows and owns its pixels. A file that is damaged, cut short or
/// larger than SkBitmap::kMaxBytes of pixels answers false and leaves the bitmap as it was.
class SK_API SkImageDecoder {
public:
    static bool DecodeMemory(std::span<const uint8_t> bytes, SkBitmap* bitmap);
    static bool DecodeFile(const char* path, SkBitmap* bitmap);
};
