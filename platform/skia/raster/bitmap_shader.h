// The shader over a bitmap. The canvas also makes one on its stack to draw a bitmap.
#pragma once

#include <utility>

#include "skia/sk_bitmap.h"
#include "skia/sk_shader.h"

class BitmapShader final : public SkShader {
public:
    BitmapShader(SkBitmap bitmap, TileMode tileX, TileMode tileY)
        : bitmap_(std::move(bitmap)), tileX_(tileX), tileY_(tileY) {}

    std::optional<SkColor> asColor() const override;
    void shadeSpan(const SkSampling& sampling, int x, int y, std::span<uint32_t> pixels) const override;

private:
    SkBitmap bitmap_;
    TileMode tileX_;
    TileMode tileY_;
};
