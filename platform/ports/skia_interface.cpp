// The adapter over our own drawing layer, which is the same for every system release.
#include "ports/skia_interface.h"

namespace {

// Passes each call on to the canvas, bitmap or path that it is given. It has no fields, so one
// object can serve all callers.
class Adapter final : public SkiaInterface {
public:
    std::unique_ptr<SkCanvas> newSkCanvas() override { return std::make_unique<SkCanvas>(); }

    void SkCanvas_setBitmapDevice(std::unique_ptr<SkCanvas>& canvas, const SkBitmap& bitmap) override {
        // The one canvas call that accepts an empty pointer: it makes the canvas on first use and
        // leaves it with the caller. The others use their canvas unchecked, so this or newSkCanvas
        // has to come first.
        if (!canvas) canvas = newSkCanvas();
        canvas->setBitmapDevice(bitmap);
    }

    void SkCanvas_drawBitmap(SkCanvas* canvas, const SkBitmap& bitmap, int x, int y, const SkPaint* paint) override {
        // The interface takes whole pixels, while the drawing layer places bitmaps by float.
        canvas->drawBitmap(bitmap, static_cast<float>(x), static_cast<float>(y), paint);
    }
    void SkCanvas_drawBitmapMatrix(SkCanvas* canvas, const SkBitmap& bitmap, const SkMatrix& matrix,
                                   const SkPaint* paint) override {
        canvas->drawBitmapMatrix(bitmap, matrix, paint);
    }
    void SkCanvas_drawPath(SkCanvas* canvas, const SkPath& path, const SkPaint& paint) override {
        canvas->drawPath(path, paint);
    }
    void SkCanvas_drawPaint(SkCanvas* canvas, const SkPaint& paint) override { canvas->drawPaint(paint); }
    void SkCanvas_drawRect(SkCanvas* canvas, const SkRect& rect, const SkPaint& paint) override {
        canvas->drawRect(rect, paint);
    }
    void SkCanvas_drawText(SkCanvas* canvas, std::u16string_view text, float x, float y,
                           const SkPaint& paint) override {
        canvas->drawText(text, x, y, paint);
    }

    // Hands on the canvas's own reference, so the canvas must still exist while the region is
    // read.
    const SkRegion& SkCanvas_getTotalClip(SkCanvas* canvas) override { return canvas->getTotalClip(); }
    void SkCanvas_clipRegion(SkCanvas* canvas, const SkRegion& region, SkRegion::Op op) override {
        canvas->clipRegion(region, op);
    }
    void SkCanvas_clipPath(SkCanvas* canvas, const SkPath& path, SkRegion::Op op, bool antiAlias) override {
        canvas->clipPath(path, op, antiAlias);
    }
    void SkCanvas_clipRect(SkCanvas* canvas, const SkRect& rect, SkRegion::Op op) override {
        canvas->clipRect(rect, op);
    }
    void SkCanvas_save(SkCanvas* canvas) override { canvas->save(); }
    void SkCanvas_restore(SkCanvas* canvas) override { canvas->restore(); }

    void Skia_drawText(SkBitmap* bitmap, std::u16string_view text, float x, float y, const SkPaint& paint) override {
        // Text fields come here for every character, so the canvas is kept.
        thread_local SkCanvas canvas;
        // Each thread has its own canvas, so two threads can draw text at once without sharing its
        // state. The target is set anew on every call, since the last one left it empty.
        canvas.setBitmapDevice(*bitmap);
        canvas.drawText(text, x, y, paint);
        // The canvas outlives this call and perhaps the caller's bitmap, so it must not stay set
        // to that bitmap.
        canvas.setBitmapDevice(SkBitmap());
    }

    // The caller owns the new bitmap; the functions below only borrow a pointer, which must not be
    // null.
    std::unique_ptr<SkBitmap> newSkBitmap() override { return std::make_unique<SkBitmap>(); }
    int SkBitmap_width(const SkBitmap* bitmap) override { return bitmap->width(); }
    int SkBitmap_height(const SkBitmap* bitmap) override { return bitmap->height(); }
    // Narrowed to the int that the interface returns.
    int SkBitmap_rowBytes(const SkBitmap* bitmap) override { return static_cast<int>(bitmap->rowBytes()); }

    std::shared_ptr<SkShader> newSkColorShader(SkColor color) override {
        // Shared ownership, so the shader lasts as long as its last holder.
        return std::make_shared<SkColorShader>(color);
    }
    void SkPath_setFillType(SkPath* path, SkPath::FillType type) override { path->setFillType(type); }
};

}  // namespace

SkiaInterface* NewSkiaInterface() {
    // Made on the first call, which C++ guards against threads that arrive together. Every caller
    // gets this same object and must not delete it.
    static Adapter adapter;
    return &adapter;
}
