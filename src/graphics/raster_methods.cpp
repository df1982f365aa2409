// How the scanline rasterizer colours the span of each kind of fill.
#include <algorithm>

#include "graphics/rasterizer.h"

namespace {

constexpr int32_t kGradientRadius = twipsToFixed(kGradientRadiusTwips);

/// Fills that share a pixel lie side by side in it, so their alphas add up and leave no seam. Where they would come to
/// more than the pixel, the later one wins.
uint32_t joinColors(uint32_t earlier, uint32_t later) {
    // The earlier colour keeps only the alpha that the later one leaves free: alphas of 200 and
    // then 100 keep 155 of the first, and the sum is 255. Nothing is kept of a transparent earlier
    // colour, or under an opaque later one.
    const uint32_t kept = std::min(alphaOf(earlier), static_cast<uint8_t>(255 - alphaOf(later)));
    if (kept == 0) return later;
    return pixelToColor(ddColor_add(colorToPixel(withAlpha(earlier, kept)), colorToPixel(later)));
}

void paintSpan(std::span<uint32_t> colors, const _ddFillInstance* fill, const auto& colorAt) {
    for (int x = fill->spanStart; x < fill->spanEnd; ++x) {
        // Coverage below 4096 comes to an alpha of 0 here, and the pixel is passed over before its
        // colour is worked out.
        const uint32_t alpha = fill->coverage[x] >> kCoverageShift;
        if (alpha == 0) continue;
        const uint32_t color = colorAt(x);
        colors[x] = joinColors(colors[x], withAlpha(color, multiplyBytes(alphaOf(color), alpha)));
    }
}

/// `colorAt` is asked with the centre of each pixel, in the space of the gradient or bitmap.
void paintMappedSpan(std::span<uint32_t> colors, const _ddFillInstance* fill, int row, const _ddCXform& cx,
                     const auto& colorAt) {
    paintSpan(colors, fill, [&](int column) {
        int32_t x = pixelsToFixed(column) + kFixedOne / 2;
        int32_t y = pixelsToFixed(row) + kFixedOne / 2;
        ddMatrix_apply(fill->matrix, &x, &y);
        return ddCXform_apply(cx, colorAt(x, y));
    });
}

uint32_t gradientColor(const _ddFillInstance* fill, int64_t position, int64_t length) {
    // Clamping gives places beyond either end the end colours; halfway along, the ratio is 65535 /
    // 2 = 32767. The product is taken in 64 bits, and length must not be 0.
    const int64_t ratio = std::clamp<int64_t>(position, 0, length) * UINT16_MAX / length;
    return ddGradient_getColor(fill->fill.gradient.get(), static_cast<int>(ratio));
}

template <auto sample>
void bitmapRaster(std::span<uint32_t> colors, const _ddFillInstance* fill, int row, const _ddCXform& cx) {
    const ddImage* image = nullptr;
    // True means that the image already carries the colour transform, so the empty one is passed
    // on below and the colours are not transformed twice.
    const bool transformed = ddFill_GetImage(fill, &image, cx);
    if (!image) return;
    paintMappedSpan(colors, fill, row, transformed ? ddEmptyCXform : cx,
                    [image](int32_t x, int32_t y) { return sample(image, wholePixel(x), wholePixel(y)); });
}

}  // namespace

void solidRaster(std::span<uint32_t> colors, _ddFillInstance* fill, int /*row*/, const _ddCXform& cx) {
    _ddFill& solid = fill->fill;
    // Rows under one transform share one computed colour. The transform is the only key: a changed
    // solid.color shows up only once cachedCXform differs from cx.
    if (solid.cachedCXform != cx) {
        solid.cachedCXform = cx;
        solid.cachedColor = ddCXform_apply(cx, solid.color);
    }
    paintSpan(colors, fill, [&solid](int) { return solid.cachedColor; });
}

void linearGradientRaster(std::span<uint32_t> colors, _ddFillInstance* fill, int row, const _ddCXform& cx) {
    paintMappedSpan(colors, fill, row, cx, [fill](int64_t x, int32_t) {
        // Moves the range from -radius to radius onto 0 to twice the radius. The sum is taken in
        // 64 bits because x is an int64_t here.
        return gradientColor(fill, x + kGradientRadius, 2 * kGradientRadius);
    });
}

void radialGradientRaster(std::span<uint32_t> colors, _ddFillInstance* fill, int row, const _ddCXform& cx) {
    const auto square = [](int32_t value) {
        // Dropping half of the fraction bits first makes the square come out in fixed point again:
        // one pixel, 1024, becomes 32 and squares to 1024. The clamp bounds the product.
        const int32_t coarse = std::clamp(value, -kGradientRadius, kGradientRadius) >> (kFixedShift / 2);
        return static_cast<uint32_t>(coarse * coarse);
    };
    paintMappedSpan(colors, fill, row, cx, [&](int32_t x, int32_t y) {
        return gradientColor(fill, fixed_sqrt(square(x) + square(y)), kGradientRadius);
    });
}

void clippedBitmapRaster(std::span<uint32_t> colors, _ddFillInstance* fill, int row, const _ddCXform& cx) {
    bitmapRaster<ddImage_getClippedPixel_nearest>(colors, fill, row, cx);
}

void tiledBitmapRaster(std::span<uint32_t> colors, _ddFillInstance* fill, int row, const _ddCXform& cx) {
    bitmapRaster<ddImage_getTiledPixel_nearest>(colors, fill, row, cx);
}

RasterMethod ddFillInstance_getRasterMethod(const _ddFillInstance* fill) {
    switch (fill ? fill->fill.type : FillType::None) {
        case FillType::Solid: return solidRaster;
        case FillType::RadialGradient: return radialGradientRaster;
        case FillType::LinearGradient: return linearGradientRaster;
        case FillType::ClippedBitmap: return clippedBitmapRaster;
        case FillType::TiledBitmap: return tiledBitmapRaster;
        case FillType::None: break;
    }
    // A null fill ends here too, since the switch treats it as None.
    return nullptr;
}
