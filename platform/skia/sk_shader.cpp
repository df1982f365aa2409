/*
 * Hands out bitmap shaders as the base type, so callers need not know the class, and fills spans
 * of a single colour.
 */
#include "skia/sk_shader.h"

#include "skia/raster/bitmap_shader.h"
#include "skia/raster/pixels.h"

SkShader::~SkShader() = default;

std::shared_ptr<SkShader> SkShader::CreateBitmapShader(const SkBitmap& bitmap, TileMode tileX, TileMode tileY) {
    return std::make_shared<BitmapShader>(bitmap, tileX, tileY);
}

void SkColorShader::shadeSpan(const SkSampling&, int, int, std::span<uint32_t> pixels) const {
    std::ranges::fill(pixels, pixelOfColor(color_));
}
