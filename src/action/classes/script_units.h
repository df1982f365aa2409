// Scripts count in pixels, percent and degrees; the display in 1/1024 pixel, factors and radians.
#pragma once

#include <numbers>

#include "action/value.h"
#include "graphics/fixed.h"

// Example: a length of 1536 is 1.5 pixels.
inline _ddActionValue pixelsValue(int32_t length) { return dd_newActionValue_double(fixedToDouble(length)); }
inline _ddActionValue percentValue(double factor) { return dd_newActionValue_double(factor * 100); }
inline _ddActionValue degreesValue(double radians) {
    return dd_newActionValue_double(radians * 180 / std::numbers::pi);
}

// The reverse of `pixelsValue`: 1.5 becomes 1536. The clamp means that a very large value does not
// read back as it was set.
inline int32_t lengthOf(const _ddActionValue& pixels) {
    return clampCoordinate(doubleToFixed(ddActionValue_getDoubleValue(pixels)));
}
inline double factorOf(const _ddActionValue& percent) { return ddActionValue_getDoubleValue(percent) / 100; }
// Example: 180 degrees become pi, which `degreesValue` turns back into 180.
inline double radiansOf(const _ddActionValue& degrees) {
    return ddActionValue_getDoubleValue(degrees) * std::numbers::pi / 180;
}
