/*
 * Decodes and encodes WebP through libwebp's one-call functions, which work directly on the
 * bitmap's rows.
 */
#include <webp/decode.h>
#include <webp/encode.h>

#include "skia/codecs/codecs.h"
#include "skia/support/held.h"

bool decodeWebp(Bytes bytes, SkBitmap& image) {
    int width = 0;
    int height = 0;
    // The size has to come first, since the decoder writes into pixels that are allocated here.
    return WebPGetInfo(bytes.data(), bytes.size(), &width, &height) && allocateImage(image, width, height) &&
           WebPDecodeRGBAInto(bytes.data(), bytes.size(), image.row<uint8_t>(0), image.rowBytes() * height,
                              static_cast<int>(image.rowBytes()));
}

bool encodeWebp(const SkBitmap& image, int quality, std::FILE* file) {
    uint8_t* bytes = nullptr;
    const size_t size = WebPEncodeRGBA(image.row<uint8_t>(0), image.width(), image.height(),
                                       static_cast<int>(image.rowBytes()), static_cast<float>(quality), &bytes);
    // libwebp allocates the output, so it is released with WebPFree.
    const Held<uint8_t, WebPFree> encoded(bytes);
    return size != 0 && std::fwrite(encoded.get(), 1, size, file) == size;
}
