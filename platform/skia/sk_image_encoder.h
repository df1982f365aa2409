// Writes PNG, JPEG and WebP. JPEG has no alpha: it shows the bitmap over black.
#pragma once

#include "skia/sk_bitmap.h"

class SK_API SkImageEncoder {
public:
    enum class Type : uint8_t { kJPEG, kPNG, kWEBP };

    /// Quality is 0..100, and PNG ignores it. False for a bitmap without pixels, or when the file is not written whole.
    static bool EncodeFile(const char* path, const SkBitmap& bitmap, Type type, int quality);
};
