/*
 * Checks a pixel layout before any memory is attached to it, then gives it the caller's memory or
 * zeroed memory of its own. setConfig comes first, because it drops the old pixels and fixes the
 * sizes that the other calls rely on. Without usable memory pixels_ stays null, which is what
 * reading and erasing test for.
 */
#include "skia/sk_bitmap.h"

#include <cstdlib>

#include "skia/raster/pixels.h"

int SkBitmap::bytesPerPixel() const {
    if (config_ == Config::kNo) return 0;
    return withStoredType(*this, [](auto stored) { return static_cast<int>(sizeof stored); });
}

bool SkBitmap::setConfig(Config config, int width, int height, size_t rowBytes) {
    reset();
    if (config == Config::kNo || width < 0 || width > kMaxSide || height < 0 || height > kMaxSide) return false;
    config_ = config;
    const size_t pixelBytes = bytesPerPixel();
    if (rowBytes == 0) rowBytes = width * pixelBytes;
    // The division keeps rowBytes * height within 31 bits. A height of 0 counts as 1 here, only to
    // avoid dividing by zero.
    if (rowBytes < width * pixelBytes || rowBytes % pixelBytes != 0 ||
        rowBytes > size_t{INT32_MAX} / std::max(height, 1)) {
        reset();
        return false;
    }
    width_ = width;
    height_ = height;
    rowBytes_ = rowBytes;
    return true;
}

void SkBitmap::setPixels(void* pixels) {
    if (pixels != storage_.get()) storage_.reset();
    // The test for kNo must come first: its pixel size is 0, and a remainder by 0 is undefined.
    const bool usable = config_ != Config::kNo && reinterpret_cast<uintptr_t>(pixels) % bytesPerPixel() == 0;
    pixels_ = usable ? pixels : nullptr;
}

bool SkBitmap::allocPixels() {
    setPixels(nullptr);
    const size_t size = rowBytes_ * height_;
    // A width of 0 may come with a rowBytes above 0, so it needs its own test.
    if (width_ == 0 || size == 0 || size > kMaxBytes) return false;
    // Zeroed pages cost nothing until they are written, so a file that only claims to be large stays cheap.
    void* memory = std::calloc(size, 1);
    if (!memory) return false;
    storage_.reset(memory, std::free);
    pixels_ = memory;
    return true;
}

SkColor SkBitmap::getColor(int x, int y) const {
    if (!pixels_ || x < 0 || x >= width_ || y < 0 || y >= height_) return 0;
    uint32_t pixel = 0;
    readPixels(*this, x, y, 1, &pixel);
    return swapRedAndBlue(unpremultiply(pixel));
}

void SkBitmap::eraseColor(SkColor color) {
    if (!readyToDraw()) return;
    withStoredType(*this, [&]<class Stored>(Stored) {
        const auto stored = narrowPixel<Stored>(pixelOfColor(color));
        for (int y = 0; y < height_; ++y) std::fill_n(row<Stored>(y), width_, stored);
    });
}
