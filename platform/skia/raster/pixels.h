// Arithmetic on premultiplied pixels: words with red in the low byte and alpha in the high one. Each operation works
// on two channels per multiplication, for one pixel or, where the processor has vectors, for four. Both forms give
// the same bits, so a pixel's value never depends on where its span begins.
#pragma once

#include <algorithm>
#include <bit>
#include <cstring>

#include "skia/sk_bitmap.h"

static_assert(std::endian::native == std::endian::little, "A pixel's bytes must lie as R, G, B, A.");

inline constexpr uint32_t kEvenChannels = 0x00FF00FF;
inline constexpr uint32_t kOpaque = 255;

constexpr uint32_t packPixel(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

/// a * b / 255, rounded.
constexpr uint8_t multiplyCoverage(uint8_t a, uint8_t b) {
    const uint16_t product = a * b + 128;
    return (product + (product >> 8)) >> 8;
}

/// Every channel times factor / 255, rounded.
constexpr uint32_t scalePixel(uint32_t pixel, uint32_t factor) {
    const uint32_t even = (pixel & kEvenChannels) * factor + 0x00800080;
    const uint32_t odd = (pixel >> 8 & kEvenChannels) * factor + 0x00800080;
    return ((even + (even >> 8 & kEvenChannels)) >> 8 & kEvenChannels) |
           ((odd + (odd >> 8 & kEvenChannels)) & ~kEvenChannels);
}

/// From a toward b by weight / 256, rounded.
constexpr uint32_t mixPixels(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t even = (a & kEvenChannels) * (256 - weight) + (b & kEvenChannels) * weight + 0x00800080;
    const uint32_t odd = (a >> 8 & kEvenChannels) * (256 - weight) + (b >> 8 & kEvenChannels) * weight + 0x00800080;
    return (even >> 8 & kEvenChannels) | (odd & ~kEvenChannels);
}

#if defined(__SSE2__) || defined(__ARM_NEON)

using PixelGroup = uint32_t __attribute__((vector_size(16)));
using ChannelGroup = uint16_t __attribute__((vector_size(16)));

inline PixelGroup scalePixel(PixelGroup pixels, PixelGroup factors) {
    const auto channels = std::bit_cast<ChannelGroup>(pixels);
    const auto factor = std::bit_cast<ChannelGroup>(factors | factors << 16);
    const ChannelGroup even = (channels & 0xFF) * factor + 128;
    const ChannelGroup odd = (channels >> 8) * factor + 128;
    return std::bit_cast<PixelGroup>((even + (even >> 8)) >> 8 | ((odd + (odd >> 8)) & 0xFF00));
}

inline PixelGroup mixPixels(PixelGroup a, PixelGroup b, PixelGroup weights) {
    const auto from = std::bit_cast<ChannelGroup>(a);
    const auto to = std::bit_cast<ChannelGroup>(b);
    const auto weight = std::bit_cast<ChannelGroup>(weights | weights << 16);
    const ChannelGroup even = (from & 0xFF) * (256 - weight) + (to & 0xFF) * weight + 128;
    const ChannelGroup odd = (from >> 8) * (256 - weight) + (to >> 8) * weight + 128;
    return std::bit_cast<PixelGroup>(even >> 8 | (odd & 0xFF00));
}

#else

using PixelGroup = uint32_t;

#endif

inline constexpr int kGroupSize = sizeof(PixelGroup) / sizeof(uint32_t);

template <class Pixels>
Pixels sourceOver(Pixels source, Pixels destination) {
    return source + scalePixel(destination, kOpaque - (source >> 24));
}

/// Reads the operands of one step of computePixels: a pixel or a group of them.
template <class Pixels>
struct Operands {
    Pixels operator()(uint32_t constant) const { return Pixels{} + constant; }
    Pixels operator()(const uint32_t* words) const {
        Pixels pixels;
        std::memcpy(&pixels, words + index, sizeof pixels);
        return pixels;
    }

    int index;
};

/// Sets each of `count` pixels to `formula(at)`, where `at(words)` is that pixel's word of an array, which may be
/// `result`, and `at(constant)` is the constant.
template <class Formula>
inline void computePixels(uint32_t* result, int count, Formula formula) {
    if (count < kGroupSize) {
        for (int i = 0; i < count; ++i) result[i] = formula(Operands<uint32_t>{i});
        return;
    }
    // The last group may overlap the one before it, so it is computed first and stored last.
    const int last = count - kGroupSize;
    const PixelGroup tail = formula(Operands<PixelGroup>{last});
    for (int i = 0; i < last; i += kGroupSize) {
        const PixelGroup group = formula(Operands<PixelGroup>{i});
        std::memcpy(result + i, &group, sizeof group);
    }
    std::memcpy(result + last, &tail, sizeof tail);
}

constexpr uint32_t swapRedAndBlue(uint32_t word) {
    return (word & ~kEvenChannels) | std::rotl(word & kEvenChannels, 16);
}

/// Takes a word in pixel order that is not yet premultiplied.
constexpr uint32_t premultiply(uint32_t straight) { return scalePixel(straight | kOpaque << 24, straight >> 24); }

constexpr uint32_t unpremultiply(uint32_t pixel) {
    const uint32_t alpha = pixel >> 24;
    if (alpha == kOpaque) return pixel;
    if (alpha == 0) return 0;
    const auto channel = [&](int shift) { return std::min(((pixel >> shift & 0xFF) * 255 + alpha / 2) / alpha, 255u); };
    return packPixel(channel(0), channel(8), channel(16), alpha);
}

constexpr uint32_t pixelOfColor(SkColor color) { return premultiply(swapRedAndBlue(color)); }

// The stored forms of a pixel, told apart by their size: ARGB_8888, RGB_565 and A8.

constexpr uint32_t expandPixel(uint32_t stored) { return stored; }
constexpr uint32_t expandPixel(uint8_t stored) { return uint32_t{stored} << 24; }
constexpr uint32_t expandPixel(uint16_t stored) {
    const uint32_t r = stored >> 11;
    const uint32_t g = stored >> 5 & 0x3F;
    const uint32_t b = stored & 0x1F;
    return packPixel(r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2, kOpaque);
}

/// What is added, in 255ths of a step, before a channel is cut to fewer bits; this one rounds to the nearest.
inline constexpr uint32_t kNoDither = 127;

template <class Stored>
constexpr Stored narrowPixel(uint32_t pixel, uint32_t dither = kNoDither) {
    if constexpr (sizeof(Stored) == 2) {
        const auto channel = [&](int shift, uint32_t top) { return ((pixel >> shift & 0xFF) * top + dither) / 255; };
        return static_cast<Stored>(channel(0, 31) << 11 | channel(8, 63) << 5 | channel(16, 31));
    }
    return static_cast<Stored>(sizeof(Stored) == 1 ? pixel >> 24 : pixel);
}

/// Calls `action` with a value of the type that stores one of the bitmap's pixels.
template <class Action>
auto withStoredType(const SkBitmap& bitmap, Action action) {
    switch (bitmap.config()) {
        case SkBitmap::Config::kA8: return action(uint8_t{});
        case SkBitmap::Config::kRGB_565: return action(uint16_t{});
        default: return action(uint32_t{});
    }
}

/// `count` pixels from (x, y), which all lie in the bitmap.
inline void readPixels(const SkBitmap& bitmap, int x, int y, int count, uint32_t* pixels) {
    withStoredType(bitmap, [&]<class Stored>(Stored) {
        const Stored* row = bitmap.row<Stored>(y) + x;
        for (int i = 0; i < count; ++i) pixels[i] = expandPixel(row[i]);
    });
}
