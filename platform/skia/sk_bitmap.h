// A view of pixels, which it may share in owning. Copying a bitmap never copies pixels.
#pragma once

#include <cstddef>
#include <memory>

#include "skia/sk_types.h"

class SK_API SkBitmap {
public:
    enum class Config : uint8_t {
        kNo,
        kA8,        ///< One byte of alpha, of the colour black.
        kRGB_565,   ///< A 16-bit word, red in its top bits; opaque.
        kARGB_8888  ///< The bytes R, G, B, A, premultiplied.
    };

    /// The most that allocPixels gives.
    static constexpr size_t kMaxBytes = size_t{128} << 20;
    /// The greatest width or height.
    static constexpr int kMaxSide = 65535;

    /// Describes the pixels and lets go of the old ones. A rowBytes of 0 means packed rows. A side outside
    /// 0..kMaxSide, or rows that are too short or not a whole number of pixels, reset the bitmap and answer false.
    bool setConfig(Config config, int width, int height, size_t rowBytes = 0);
    /// Uses the caller's memory, which must outlive every copy of the bitmap, also those in shaders and canvases.
    /// Memory that is not aligned for a pixel counts as none.
    void setPixels(void* pixels);
    /// Gives the bitmap zeroed pixels that live as long as any copy of it. False for none, or more than kMaxBytes.
    bool allocPixels();
    void reset() { *this = SkBitmap(); }

    Config config() const { return config_; }
    int width() const { return width_; }
    int height() const { return height_; }
    size_t rowBytes() const { return rowBytes_; }
    int bytesPerPixel() const;
    void* getPixels() const { return pixels_; }
    /// Whether there is a pixel to read or write. Other bitmaps draw nothing and take no drawing.
    bool readyToDraw() const { return pixels_ && width_ > 0 && height_ > 0; }

    /// The first pixel of a row, for a Pixel of the configuration's size.
    template <class Pixel>
    Pixel* row(int y) const {
        return static_cast<Pixel*>(static_cast<void*>(static_cast<uint8_t*>(pixels_) + y * rowBytes_));
    }

    /// One pixel as a colour; 0 outside the bitmap.
    SkColor getColor(int x, int y) const;
    void eraseColor(SkColor color);

private:
    std::shared_ptr<void> storage_;
    void* pixels_ = nullptr;
    size_t rowBytes_ = 0;
    int width_ = 0;
    int height_ = 0;
    Config config_ = Config::kNo;
};
