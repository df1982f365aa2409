// Images: what frames are drawn into, and what bitmap fills are drawn from. The operations take colours and write
// pixels (see color.h). They clip to the image, and do nothing to one that has no 32-bit pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "foundation/holders.h"
#include "graphics/cxform.h"
#include "graphics/rect.h"

class SkBitmap;

void destroySkBitmap(SkBitmap* bitmap);
using SkBitmapPtr = Owned<SkBitmap, destroySkBitmap>;

struct ddImage {
    uint16_t width = 0;
    uint16_t height = 0;
    /// In bytes.
    uint16_t rowstride = 0;
    /// Null for an image that only has a size, and for one over `bitmap`.
    uint8_t* pixels = nullptr;
    /// Whether `pixels` is malloc'ed memory that ends with the image.
    bool ownsPixels = false;
    /// The decoded bitmap that holds the pixels instead.
    SkBitmapPtr bitmap;
};

void dd_destroyImage(ddImage* image);
using ImagePtr = Owned<ddImage, dd_destroyImage>;

// Each of these answers null for a size that does not fit the record or limits::kImageBytes, and when memory runs out.

/// Transparent pixels of its own: four bytes each, or one.
ImagePtr dd_newImage(int width, int height, bool eightBit = false);
ImagePtr dd_newImageCopy(const ddImage* source);
/// Over memory that the caller keeps alive, whose rows hold `width` aligned words. `pixels` may be null.
ImagePtr dd_newImageFromBuffer(void* pixels, int width, int rowstride, int height);
ImagePtr dd_newImageFromSkiaBitmap(SkBitmapPtr bitmap);

inline int ddImage_getWidth(const ddImage* image) { return image->width; }
inline int ddImage_getHeight(const ddImage* image) { return image->height; }
inline int ddImage_getRowstride(const ddImage* image) { return image->rowstride; }
inline uint8_t* ddImage_getData(const ddImage* image) { return image->pixels; }
inline _ddRect ddImage_getRect(const ddImage* image) { return dd_makePixelRect(0, 0, image->width, image->height); }

/// The pixels of a row, wherever they are kept; none for a row that the image does not have.
std::span<uint32_t> ddImage_getRow(const ddImage* image, int row);

/// Pixels never move, so there is nothing to lock.
inline ddImage* ddImage_lock_Fbsbitmap(ddImage* image) { return image; }
inline void ddImage_unLock_Fbsbitmap(ddImage*) {}

/// An image that owns its pixels frees the old ones and adopts `buffer`, which must be malloc'ed.
void ddImage_setBuffer(ddImage* image, void* buffer);

/// Makes `out` show the image's pixels without copying them; the image must outlive it.
void ddImageToSkBitmap(SkBitmap* out, const ddImage* image);

/// The colour of a pixel; 0 outside the image.
uint32_t ddImage_getPixel(const ddImage* image, int x, int y);
uint32_t ddImage_getTiledPixel_nearest(const ddImage* image, int x, int y);
uint32_t ddImage_getClippedPixel_nearest(const ddImage* image, int x, int y);

void ddImage_clear(ddImage* image, uint32_t color);
/// Every byte becomes 0xFF, or 0.
void ddImage_clearWhite(ddImage* image);
void ddImage_clearBlack(ddImage* image);

// A rectangle covers the pixels from the one that its minimum lies in up to, but without, the one of its maximum.

void ddImage_fillRect(ddImage* image, const _ddRect& rect, uint32_t color);
void ddImage_fillRectOutline(ddImage* image, const _ddRect& rect, uint32_t color);
void ddImage_blendRect(ddImage* image, const _ddRect& rect, uint32_t color);
inline void ddImage_clearRect(ddImage* image, const _ddRect& rect) { ddImage_fillRect(image, rect, 0); }
inline void ddImage_fillRect_black(ddImage* image, const _ddRect& rect) { ddImage_clearRect(image, rect); }
inline void ddImage_fillRect_white(ddImage* image, const _ddRect& rect) { ddImage_fillRect(image, rect, 0xFFFFFFFF); }

void ddImage_ApplyCXform(ddImage* image, const _ddCXform& cx);

/// Blends the colours span[x0] .. span[x1 - 1] onto the same pixels of a row.
void ddImage_compositeTempBuffer(ddImage* image, std::span<const uint32_t> span, int row, int x0, int x1);
