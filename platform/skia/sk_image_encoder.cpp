/*
 * Converts the bitmap row by row into a temporary 32-bit image, which the encoder for the chosen
 * type then writes to the file.
 */
#include "skia/sk_image_encoder.h"

#include "skia/codecs/codecs.h"
#include "skia/raster/pixels.h"
#include "skia/support/held.h"

namespace {

bool encode(const SkBitmap& image, SkImageEncoder::Type type, int quality, std::FILE* file) {
    switch (type) {
        case SkImageEncoder::Type::kJPEG: return encodeJpeg(image, quality, file);
        case SkImageEncoder::Type::kPNG: return encodePng(image, file);
        case SkImageEncoder::Type::kWEBP: return encodeWebp(image, quality, file);
    }
    return false;
}

}  // namespace

bool SkImageEncoder::EncodeFile(const char* path, const SkBitmap& bitmap, Type type, int quality) {
    SkBitmap image;
    if (!path || !bitmap.readyToDraw() || !allocateImage(image, bitmap.width(), bitmap.height())) return false;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = image.row<uint32_t>(y);
        readPixels(bitmap, 0, y, image.width(), row);
        // Premultiplied channels already are the colour over black.
        if (type != Type::kJPEG) std::transform(row, row + image.width(), row, unpremultiply);
    }
    // Opening empties an existing file, so the checks and the conversion come first.
    Held<std::FILE, std::fclose> file(std::fopen(path, "wbe"));
    // Buffered bytes may fail to reach the file as late as the close, so its result counts.
    // Releasing first keeps Held from closing the file a second time.
    return file && encode(image, type, std::clamp(quality, 0, 100), file.get()) && std::fclose(file.release()) == 0;
}
