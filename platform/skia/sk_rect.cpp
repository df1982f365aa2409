/*
 * Rounds edges outwards: a left of 0.5 becomes 0, a right of 2.1 becomes 3.
 */
#include "skia/sk_rect.h"

#include <cmath>

#include "skia/raster/rounding.h"

SkIRect SkRect::roundOut() const {
    return {toCoordinate(std::floor(left)), toCoordinate(std::floor(top)), toCoordinate(std::ceil(right)),
            toCoordinate(std::ceil(bottom))};
}
