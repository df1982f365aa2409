// The drawing calls that differ between system releases. The engine reaches them through the object of an adapter
// library that it loads by name, so the order of the virtual functions is fixed: add only at the end.
#pragma once

#include <memory>
#include <string_view>

#include "skia/sk_canvas.h"
#include "skia/sk_shader.h"

/// Each operation does what its namesake in "skia/" does. The object has no state, serves any thread and lives as
/// long as its library.
class SkiaInterface {
public:
    virtual std::unique_ptr<SkCanvas> newSkCanvas() = 0;
    /// Makes the canvas when there is none, and points it at the bitmap.
    virtual void SkCanvas_setBitmapDevice(std::unique_ptr<SkCanvas>& canvas, const SkBitmap& bitmap) = 0;
    virtual void SkCanvas_drawBitmap(SkCanvas* canvas, const SkBitmap& bitmap, int x, int y, const SkPaint* paint) = 0;
    virtual void SkCanvas_drawBitmapMatrix(SkCanvas* canvas, const SkBitmap& bitmap, const SkMatrix& matrix,
                                           const SkPaint* paint) = 0;
    virtual void SkCanvas_drawPath(SkCanvas* canvas, const SkPath& path, const SkPaint& paint) = 0;
    virtual void SkCanvas_drawPaint(SkCanvas* canvas, const SkPaint& paint) = 0;
    virtual void SkCanvas_drawRect(SkCanvas* canvas, const SkRect& rect, const SkPaint& paint) = 0;
    virtual void SkCanvas_drawText(SkCanvas* canvas, std::u16string_view text, float x, float y,
                                   const SkPaint& paint) = 0;
    virtual const SkRegion& SkCanvas_getTotalClip(SkCanvas* canvas) = 0;
    virtual void SkCanvas_clipRegion(SkCanvas* canvas, const SkRegion& region, SkRegion::Op op) = 0;
    virtual void SkCanvas_clipPath(SkCanvas* canvas, const SkPath& path, SkRegion::Op op, bool antiAlias) = 0;
    virtual void SkCanvas_clipRect(SkCanvas* canvas, const SkRect& rect, SkRegion::Op op) = 0;
    virtual void SkCanvas_save(SkCanvas* canvas) = 0;
    virtual void SkCanvas_restore(SkCanvas* canvas) = 0;
    /// Draws text straight into a bitmap.
    virtual void Skia_drawText(SkBitmap* bitmap, std::u16string_view text, float x, float y, const SkPaint& paint) = 0;
    virtual std::unique_ptr<SkBitmap> newSkBitmap() = 0;
    virtual int SkBitmap_width(const SkBitmap* bitmap) = 0;
    virtual int SkBitmap_height(const SkBitmap* bitmap) = 0;
    virtual int SkBitmap_rowBytes(const SkBitmap* bitmap) = 0;

    // These only hold their places.
    virtual void reserved19() {}
    virtual void reserved20() {}
    virtual void reserved21() {}
    virtual void reserved22() {}

    virtual std::shared_ptr<SkShader> newSkColorShader(SkColor color) = 0;
    virtual void SkPath_setFillType(SkPath* path, SkPath::FillType type) = 0;

protected:
    ~SkiaInterface() = default;
};

/// The one entry of an adapter library; look it up with dlsym. The caller never deletes the object.
extern "C" SK_API SkiaInterface* NewSkiaInterface();
