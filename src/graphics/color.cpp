/*
 * Blends 0xAARRGGBB colours channel by channel in integer arithmetic.
 */
#include "graphics/color.h"

#include <algorithm>

uint32_t ddColor_interpolate(uint32_t start, uint32_t end, uint32_t ratio) {
    ratio &= 0xFFFF;
    // Both ends are exact: ratio 0 scales the start by 256, and 0xFFFF scales the end by 255,
    // which ddColor_doScale leaves alone.
    return ddColor_add(ddColor_doScale(start, (0x10000 - ratio) >> 8), ddColor_doScale(end, ratio >> 8));
}

uint32_t ddColor_add(uint32_t first, uint32_t second) {
    const auto sum = [&](auto channel) { return std::min<uint32_t>(channel(first) + channel(second), 255); };
    return makeColor(sum(alphaOf), sum(redOf), sum(greenOf), sum(blueOf));
}

uint32_t alpha_blend(uint32_t destination, uint32_t source) {
    const int over = alphaOf(source), under = alphaOf(destination);
    if (over == 0) return destination;
    if (over == 255 || under == 0) return source;

    const auto mix = [&](auto channel) -> uint32_t {
        const int s = channel(source), d = channel(destination);
        if (under == 255) return (over * (s - d) + d * 256) >> 8;
        return (s * over + ((d * (255 - over) * under) >> 8)) >> 8;
    };
    // An opaque destination stays opaque: with over = 128 the alpha is (128 + 255 * 256) >> 8 =
    // 255.
    return makeColor(((256 - under) * over + under * 256) >> 8, mix(redOf), mix(greenOf), mix(blueOf));
}
