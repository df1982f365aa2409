// Shaders give a paint a colour for every pixel. Drawing never changes one, so only setLocalMatrix needs care when a
// shader is shared between threads.
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "skia/sk_matrix.h"

class SkBitmap;
struct SkSampling;

class SK_API SkShader {
public:
    enum class TileMode : uint8_t { kClamp, kRepeat };

    /// Shares the bitmap's pixels, which lie at (0, 0) to (width, height) of the shader's space. Never null: a bitmap
    /// without pixels paints nothing.
    static std::shared_ptr<SkShader> CreateBitmapShader(const SkBitmap& bitmap, TileMode tileX, TileMode tileY);

    virtual ~SkShader();

    /// Maps the shader's space to the canvas. With one that has no inverse, a gradient or bitmap paints nothing.
    void setLocalMatrix(const SkMatrix& matrix) { localMatrix_ = matrix; }
    const SkMatrix& getLocalMatrix() const { return localMatrix_; }

    /// The colour of a shader that has only one.
    virtual std::optional<SkColor> asColor() const { return std::nullopt; }

    /// For the canvas: the premultiplied pixels from (x, y) rightward. Each depends on its own position alone.
    virtual void shadeSpan(const SkSampling& sampling, int x, int y, std::span<uint32_t> pixels) const = 0;

private:
    SkMatrix localMatrix_;
};

class SK_API SkColorShader final : public SkShader {
public:
    explicit SkColorShader(SkColor color) : color_(color) {}

    /// Spares a shader for each colour where one is drawn in many.
    void setColor(SkColor color) { color_ = color; }

    std::optional<SkColor> asColor() const override { return color_; }
    void shadeSpan(const SkSampling& sampling, int x, int y, std::span<uint32_t> pixels) const override;

private:
    SkColor color_;
};
