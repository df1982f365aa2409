/*
 * Creates images over memory of their own, borrowed memory or a Skia bitmap, and reads, fills and
 * blends their pixels. newRecord checks the size for each constructor. Drawing goes from
 * forEachRun through run to ddImage_getRow, which hides where the pixels are kept and answers an
 * empty span when there are none of 32 bits, so the loops above it need no checks of their own.
 * The white and black clears are the exception: they write the raw buffer.
 */
#include "graphics/image.h"

#include <algorithm>
#include <cstring>

#include "foundation/limits.h"
#include "graphics/skia_adapter.h"

namespace {

constexpr int kPixelBytes = sizeof(uint32_t);

ImagePtr newRecord(int width, int height, int64_t rowstride) {
    const auto fits = [](int64_t size) { return size >= 0 && size <= UINT16_MAX; };
    // The record's fields have 16 bits. At four bytes a pixel the stride is the tighter limit: a
    // width of 16383 gives 65532 and fits, 16384 gives 65536 and does not.
    if (!fits(width) || !fits(height) || !fits(rowstride)) return nullptr;
    if (rowstride * height > int64_t{limits::kImageBytes}) return nullptr;
    ImagePtr image(new ddImage);
    image->width = static_cast<uint16_t>(width);
    image->height = static_cast<uint16_t>(height);
    image->rowstride = static_cast<uint16_t>(rowstride);
    return image;
}

size_t byteCount(const ddImage* image) { return size_t{image->rowstride} * image->height; }

/// The pixels of a row from x0 up to x1, as far as the image has them.
std::span<uint32_t> run(const ddImage* image, int row, int x0, int x1) {
    const std::span<uint32_t> pixels = ddImage_getRow(image, row);
    x0 = std::max(x0, 0);
    x1 = std::min(x1, static_cast<int>(pixels.size()));
    // Clipping can leave the ends crossed, for instance when the run lies right of the image; that
    // must give an empty span, not a negative length.
    return x0 < x1 ? pixels.subspan(x0, x1 - x0) : std::span<uint32_t>();
}

void forEachRun(ddImage* image, const _ddRect& rect, const auto& change) {
    if (ddRect_isEmpty(rect)) return;
    // The fraction of a coordinate is dropped at both ends: a rectangle from 1536 to 3584 (1.5 to
    // 3.5 pixels) covers pixels 1 and 2.
    const int bottom = std::min<int>(wholePixel(rect.ymax), image->height);
    for (int row = std::max(wholePixel(rect.ymin), 0); row < bottom; ++row) {
        change(run(image, row, wholePixel(rect.xmin), wholePixel(rect.xmax)));
    }
}

void blendInto(uint32_t& pixel, uint32_t color) {
    if (alphaOf(color) == 0) return;
    if (alphaOf(pixel) == 255) {
        pixel = colorToPixel(alpha_blend(pixelToColor(pixel), color));
    } else {
        // The old pixel keeps 256 - alpha parts of 256, so a colour of alpha 128 leaves half of
        // it.
        pixel = ddColor_add(colorToPixel(color), ddColor_doScale(pixel, 256 - alphaOf(color)));
    }
}

// The remainder of a negative value is negative in C++, so the size is added before the second
// one: -1 in a size of 4 gives -1, then 3. A size of 0 must not reach the division.
int wrap(int value, int size) { return size == 0 ? 0 : (value % size + size) % size; }

}  // namespace

ImagePtr dd_newImage(int width, int height, bool eightBit) {
    ImagePtr image = newRecord(width, height, int64_t{width} * (eightBit ? 1 : kPixelBytes));
    if (!image) return nullptr;
    image->ownsPixels = true;
    // calloc may answer null for zero bytes, which would look like a failure below, so an image
    // without area returns with null pixels.
    if (byteCount(image.get()) == 0) return image;
    image->pixels = static_cast<uint8_t*>(std::calloc(byteCount(image.get()), 1));
    if (!image->pixels) return nullptr;
    return image;
}

ImagePtr dd_newImageCopy(const ddImage* source) {
    ImagePtr copy = dd_newImage(source->width, source->height);
    for (int row = 0; copy && row < source->height; ++row) {
        // A source row without 32-bit pixels is empty, and the copy's row then keeps its zeros.
        std::ranges::copy(ddImage_getRow(source, row), ddImage_getRow(copy.get(), row).begin());
    }
    return copy;
}

ImagePtr dd_newImageFromBuffer(void* pixels, int width, int rowstride, int height) {
    const bool aligned = rowstride % kPixelBytes == 0 && reinterpret_cast<uintptr_t>(pixels) % kPixelBytes == 0;
    // A null buffer skips these checks, as the image then only has a size.
    if (pixels && (!aligned || rowstride / kPixelBytes < width)) return nullptr;
    ImagePtr image = newRecord(width, height, rowstride);
    if (image) image->pixels = static_cast<uint8_t*>(pixels);
    return image;
}

ImagePtr dd_newImageFromSkiaBitmap(SkBitmapPtr bitmap) {
    if (!bitmap) return nullptr;
    // The stride stays 0 because the bitmap has its own; the byte limit thus does not apply here,
    // only that of width and height.
    ImagePtr image = newRecord(SkBitmap_width(bitmap.get()), SkBitmap_height(bitmap.get()), 0);
    if (image) image->bitmap = std::move(bitmap);
    return image;
}

void dd_destroyImage(ddImage* image) {
    // Frees the pixels if the image owns them; a bitmap is released by its own holder in the
    // delete.
    if (image) ddImage_setBuffer(image, nullptr);
    delete image;
}

void ddImage_setBuffer(ddImage* image, void* buffer) {
    // Handing in the buffer that the image already has must not free it.
    if (image->ownsPixels && image->pixels != buffer) std::free(image->pixels);
    image->pixels = static_cast<uint8_t*>(buffer);
}

std::span<uint32_t> ddImage_getRow(const ddImage* image, int row) {
    if (row < 0 || row >= image->height) return {};
    if (const SkBitmap* bitmap = image->bitmap.get()) {
        if (!bitmap->readyToDraw() || bitmap->config() != SkBitmap::Config::kARGB_8888) return {};
        return {bitmap->row<uint32_t>(row), image->width};
    }
    // An image of one byte per pixel ends here: 10 pixels need 40 bytes, but its stride is 10.
    if (!image->pixels || image->rowstride < image->width * kPixelBytes) return {};
    return {reinterpret_cast<uint32_t*>(image->pixels + row * image->rowstride), image->width};
}

void ddImageToSkBitmap(SkBitmap* out, const ddImage* image) {
    if (image->bitmap) {
        *out = *image->bitmap;
    } else if (out->setConfig(SkBitmap::Config::kARGB_8888, image->width, image->height, image->rowstride)) {
        out->setPixels(image->pixels);
    }
}

uint32_t ddImage_getPixel(const ddImage* image, int x, int y) {
    const std::span<uint32_t> pixels = ddImage_getRow(image, y);
    return x >= 0 && x < std::ssize(pixels) ? pixelToColor(pixels[x]) : 0;
}

uint32_t ddImage_getTiledPixel_nearest(const ddImage* image, int x, int y) {
    return ddImage_getPixel(image, wrap(x, image->width), wrap(y, image->height));
}

uint32_t ddImage_getClippedPixel_nearest(const ddImage* image, int x, int y) {
    // The lower bound is applied last, so a width of 0 gives x = 0 rather than -1;
    // ddImage_getPixel then finds no pixel and answers 0.
    return ddImage_getPixel(image, std::max(std::min(x, image->width - 1), 0),
                            std::max(std::min(y, image->height - 1), 0));
}

void ddImage_clear(ddImage* image, uint32_t color) { ddImage_fillRect(image, ddImage_getRect(image), color); }

void ddImage_clearWhite(ddImage* image) {
    // This covers whole strides, so it also reaches padding and one-byte pixels, which
    // ddImage_fillRect leaves alone.
    if (image->pixels) std::memset(image->pixels, 0xFF, byteCount(image));
}

void ddImage_clearBlack(ddImage* image) {
    if (image->pixels) std::memset(image->pixels, 0, byteCount(image));
}

void ddImage_fillRect(ddImage* image, const _ddRect& rect, uint32_t color) {
    forEachRun(image, rect, [pixel = colorToPixel(color)](std::span<uint32_t> pixels) {
        std::fill(pixels.begin(), pixels.end(), pixel);
    });
}

void ddImage_fillRectOutline(ddImage* image, const _ddRect& rect, uint32_t color) {
    const int left = wholePixel(rect.xmin), top = wholePixel(rect.ymin);
    const int width = wholePixel(rect.xmax) - left, height = wholePixel(rect.ymax) - top;
    if (ddRect_isEmpty(rect) || width <= 0 || height <= 0) return;
    // The corners are written twice, as is the whole line when the height or width is 1. That is
    // harmless for a fill, but would show if the colour were blended.
    for (const int row : {top, top + height - 1}) ddImage_fillRect(image, dd_makePixelRect(left, row, width, 1), color);
    for (const int x : {left, left + width - 1}) ddImage_fillRect(image, dd_makePixelRect(x, top, 1, height), color);
}

void ddImage_blendRect(ddImage* image, const _ddRect& rect, uint32_t color) {
    forEachRun(image, rect, [color](std::span<uint32_t> pixels) {
        for (uint32_t& pixel : pixels) blendInto(pixel, color);
    });
}

void ddImage_ApplyCXform(ddImage* image, const _ddCXform& cx) {
    if (cx == ddEmptyCXform) return;
    forEachRun(image, ddImage_getRect(image), [&cx](std::span<uint32_t> pixels) {
        for (uint32_t& pixel : pixels) pixel = colorToPixel(ddCXform_apply(cx, pixelToColor(pixel)));
    });
}

void ddImage_compositeTempBuffer(ddImage* image, std::span<const uint32_t> span, int row, int x0, int x1) {
    int x = std::max(x0, 0);
    // x and the run start at the same pixel, so that span[x++] stays in step: x0 = -2 pairs pixel
    // 0 with span[0]. The end is cut to the span's size as well as to the image.
    for (uint32_t& pixel : run(image, row, x, std::min(x1, static_cast<int>(span.size())))) blendInto(pixel, span[x++]);
}
