// The drawing calls that differ between system releases go through an adapter library, loaded once for the life of
// the process. Until it is loaded no canvas can be made, and every call on a null canvas does nothing.
#pragma once

#include <memory>
#include <string_view>

#include "graphics/image.h"
#include "skia/sk_canvas.h"
#include "skia/sk_shader.h"

/// The file name of the adapter for an Android SDK level.
const char* skiaAdapterName(int sdkLevel);

/// Loads the adapter for the level, unless one is loaded already. Answers whether there is one now. Any thread may
/// call.
bool SkiaInterface_initQuillbyPortsLib(int sdkLevel);

/// Null without an adapter.
std::unique_ptr<SkCanvas> newSkCanvas();
/// Makes the canvas when there is none, and points it at the bitmap.
void SkCanvas_setBitmapDevice(std::unique_ptr<SkCanvas>& canvas, const SkBitmap& bitmap);

/// The paint may be null.
void SkCanvas_drawBitmap(SkCanvas* canvas, const SkBitmap& bitmap, int x, int y, const SkPaint* paint);
void SkCanvas_drawBitmapMatrix(SkCanvas* canvas, const SkBitmap& bitmap, const SkMatrix& matrix, const SkPaint* paint);
void SkCanvas_drawPath(SkCanvas* canvas, const SkPath& path, const SkPaint& paint);
void SkCanvas_drawPaint(SkCanvas* canvas, const SkPaint& paint);
void SkCanvas_drawRect(SkCanvas* canvas, const SkRect& rect, const SkPaint& paint);
void SkCanvas_drawText(SkCanvas* canvas, std::u16string_view text, float x, float y, const SkPaint& paint);
void Skia_drawText(SkBitmap* bitmap, std::u16string_view text, float x, float y, const SkPaint& paint);

/// Valid until the canvas next changes.
const SkRegion& SkCanvas_getTotalClip(SkCanvas* canvas);
void SkCanvas_clipRegion(SkCanvas* canvas, const SkRegion& region, SkRegion::Op op);
void SkCanvas_clipPath(SkCanvas* canvas, const SkPath& path, SkRegion::Op op, bool antiAlias);
void SkCanvas_clipRect(SkCanvas* canvas, const SkRect& rect, SkRegion::Op op);
void SkCanvas_save(SkCanvas* canvas);
void SkCanvas_restore(SkCanvas* canvas);

// These draw nothing, and work without an adapter too: a movie may be read before the host has asked for one.

SkBitmapPtr newSkBitmap();
int SkBitmap_width(const SkBitmap* bitmap);
int SkBitmap_height(const SkBitmap* bitmap);
int SkBitmap_rowBytes(const SkBitmap* bitmap);
std::shared_ptr<SkShader> newSkColorShader(SkColor color);
void SkPath_setFillType(SkPath* path, SkPath::FillType type);
