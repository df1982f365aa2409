// What every part of the drawing layer shares. Coordinates are pixels, y grows downward, and pixel (x, y) is the
// square from (x, y) to (x + 1, y + 1).
#pragma once

#include <cstdint>

/// Marks what the library exports.
#define SK_API __attribute__((visibility("default")))

/// 0xAARRGGBB, not premultiplied.
using SkColor = uint32_t;

constexpr SkColor SkColorSetARGB(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t{a} << 24 | uint32_t{r} << 16 | uint32_t{g} << 8 | b;
}
constexpr uint8_t SkColorGetA(SkColor color) { return color >> 24; }
constexpr uint8_t SkColorGetR(SkColor color) { return color >> 16 & 0xFF; }
constexpr uint8_t SkColorGetG(SkColor color) { return color >> 8 & 0xFF; }
constexpr uint8_t SkColorGetB(SkColor color) { return color & 0xFF; }

struct SkPoint {
    float x = 0;
    float y = 0;

    bool operator==(const SkPoint&) const = default;
};
