// Gradients blend their colours before premultiplying them, in 256 steps.
#pragma once

#include <memory>
#include <span>

#include "skia/sk_shader.h"

/// `positions` holds one place in 0..1 for each colour; one that lies before its predecessor is moved up to it. The
/// result is never null: a gradient without colours, length or radius paints nothing.
class SK_API SkGradientShader {
public:
    static std::shared_ptr<SkShader> CreateLinear(SkPoint start, SkPoint end, std::span<const SkColor> colors,
                                                  std::span<const float> positions, SkShader::TileMode mode);
    static std::shared_ptr<SkShader> CreateRadial(SkPoint center, float radius, std::span<const SkColor> colors,
                                                  std::span<const float> positions, SkShader::TileMode mode);
};
