// A colour is 0xAARRGGBB and not premultiplied. A pixel is premultiplied and lies in memory as R, G, B, A, which is
// the word 0xAABBGGRR.
#pragma once

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little);

constexpr uint32_t makeColor(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
    return alpha << 24 | red << 16 | green << 8 | blue;
}
constexpr uint8_t alphaOf(uint32_t color) { return static_cast<uint8_t>(color >> 24); }
constexpr uint8_t redOf(uint32_t color) { return static_cast<uint8_t>(color >> 16); }
constexpr uint8_t greenOf(uint32_t color) { return static_cast<uint8_t>(color >> 8); }
constexpr uint8_t blueOf(uint32_t color) { return static_cast<uint8_t>(color); }
constexpr uint32_t withAlpha(uint32_t color, uint32_t alpha) { return alpha << 24 | (color & 0xFFFFFF); }

/// a x b / 255, rounded, for two bytes.
constexpr uint32_t multiplyBytes(uint32_t a, uint32_t b) {
    const uint32_t product = a * b + 128;
    return (product + (product >> 8)) >> 8;
}

constexpr uint32_t colorToPixel(uint32_t color) {
    const uint32_t alpha = alphaOf(color);
    return alpha << 24 | multiplyBytes(blueOf(color), alpha) << 16 | multiplyBytes(greenOf(color), alpha) << 8 |
           multiplyBytes(redOf(color), alpha);
}

constexpr uint32_t pixelToColor(uint32_t pixel) {
    const uint32_t alpha = pixel >> 24;
    if (alpha == 0) return 0;
    const auto channel = [&](int shift) {
        const uint32_t value = pixel >> shift & 0xFF;
        return value >= alpha ? 255 : (value * 255 + alpha / 2) / alpha;
    };
    return makeColor(alpha, channel(0), channel(8), channel(16));
}

/// Scales all four channels by n / 256, for n up to 256. 255 leaves the colour as it is.
constexpr uint32_t ddColor_doScale(uint32_t color, uint32_t n) {
    if (n == 255) return color;
    return ((color & 0x00FF00FF) * n >> 8 & 0x00FF00FF) | ((color >> 8 & 0x00FF00FF) * n & 0xFF00FF00);
}

/// The colour of a morph at a 16-bit ratio.
uint32_t ddColor_interpolate(uint32_t start, uint32_t end, uint32_t ratio);

/// The sum of two colours; each channel stops at 255.
uint32_t ddColor_add(uint32_t first, uint32_t second);

/// The colour `source` over the colour `destination`. When both are translucent the result is premultiplied.
uint32_t alpha_blend(uint32_t destination, uint32_t source);
