/*
 * Sends Skia calls to one adapter object that is shared by the whole process and published through
 * an atomic pointer. Drawing calls pass through one helper, which drops them when the adapter or
 * the target is null. The calls that make or measure bitmaps, make colour shaders or set a path's
 * fill type use the linked Skia classes until an adapter is there. Loading has to succeed before
 * the first canvas is asked for.
 */
#include "graphics/skia_adapter.h"

#include <dlfcn.h>

#include <atomic>

#include "ports/skia_interface.h"

namespace {

// Changes once, from null to an adapter, and is not written again. A function may therefore load
// it twice, first to test it and then to call through it.
std::atomic<SkiaInterface*> gAdapter = nullptr;

// The acquire pairs with the exchange that publishes the pointer, so a thread that sees the
// adapter also sees it fully built.
SkiaInterface* adapter() { return gAdapter.load(std::memory_order_acquire); }

/// Calls an operation on `target`, when there is both a target and an adapter.
template <auto operation, class... Arguments>
void forward(auto* target, const Arguments&... arguments) {
    if (SkiaInterface* skia = adapter(); skia && target) (skia->*operation)(target, arguments...);
}

}  // namespace

// The bounds are tested upwards and the first match wins: level 14 fails the first test and gets
// 4_0, 16 gets 4_1, and 18 or more gets the last name.
const char* skiaAdapterName(int sdkLevel) {
    if (sdkLevel <= 13) return "libQuillbyPorts_2_1.so";
    if (sdkLevel <= 15) return "libQuillbyPorts_4_0.so";
    if (sdkLevel <= 17) return "libQuillbyPorts_4_1.so";
    return "libQuillbyPorts_4_3.so";
}

bool SkiaInterface_initQuillbyPortsLib(int sdkLevel) {
    // Once an adapter is in place, a different level has no effect.
    if (adapter()) return true;
    // RTLD_NOW resolves every symbol here, so a library that doesn't fit this system fails to load
    // instead of failing in the middle of a drawing call.
    void* library = dlopen(skiaAdapterName(sdkLevel), RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;

    const auto entry = reinterpret_cast<decltype(&NewSkiaInterface)>(dlsym(library, "NewSkiaInterface"));
    SkiaInterface* made = entry ? entry() : nullptr;
    SkiaInterface* none = nullptr;
    // Two threads can both get this far. Only one exchange finds null; the other thread closes its
    // handle again. dlopen counts its handles, so closing one of two leaves the winner's code
    // mapped.
    if (!made || !gAdapter.compare_exchange_strong(none, made)) dlclose(library);
    // Reads the shared pointer and not `made`, so a thread that lost the race answers true as
    // well.
    return adapter() != nullptr;
}

std::unique_ptr<SkCanvas> newSkCanvas() { return adapter() ? adapter()->newSkCanvas() : nullptr; }

void SkCanvas_setBitmapDevice(std::unique_ptr<SkCanvas>& canvas, const SkBitmap& bitmap) {
    // Without an adapter the canvas is left as it was, so an empty pointer stays empty.
    if (adapter()) adapter()->SkCanvas_setBitmapDevice(canvas, bitmap);
}

void SkCanvas_drawBitmap(SkCanvas* canvas, const SkBitmap& bitmap, int x, int y, const SkPaint* paint) {
    forward<&SkiaInterface::SkCanvas_drawBitmap>(canvas, bitmap, x, y, paint);
}

void SkCanvas_drawBitmapMatrix(SkCanvas* canvas, const SkBitmap& bitmap, const SkMatrix& matrix, const SkPaint* paint) {
    forward<&SkiaInterface::SkCanvas_drawBitmapMatrix>(canvas, bitmap, matrix, paint);
}

void SkCanvas_drawPath(SkCanvas* canvas, const SkPath& path, const SkPaint& paint) {
    forward<&SkiaInterface::SkCanvas_drawPath>(canvas, path, paint);
}

void SkCanvas_drawPaint(SkCanvas* canvas, const SkPaint& paint) {
    forward<&SkiaInterface::SkCanvas_drawPaint>(canvas, paint);
}

void SkCanvas_drawRect(SkCanvas* canvas, const SkRect& rect, const SkPaint& paint) {
    forward<&SkiaInterface::SkCanvas_drawRect>(canvas, rect, paint);
}

void SkCanvas_drawText(SkCanvas* canvas, std::u16string_view text, float x, float y, const SkPaint& paint) {
    forward<&SkiaInterface::SkCanvas_drawText>(canvas, text, x, y, paint);
}

void Skia_drawText(SkBitmap* bitmap, std::u16string_view text, float x, float y, const SkPaint& paint) {
    forward<&SkiaInterface::Skia_drawText>(bitmap, text, x, y, paint);
}

const SkRegion& SkCanvas_getTotalClip(SkCanvas* canvas) {
    // The result is a reference, so the empty region has to outlive the call.
    static const SkRegion nothing;
    return adapter() && canvas ? adapter()->SkCanvas_getTotalClip(canvas) : nothing;
}

void SkCanvas_clipRegion(SkCanvas* canvas, const SkRegion& region, SkRegion::Op op) {
    forward<&SkiaInterface::SkCanvas_clipRegion>(canvas, region, op);
}

void SkCanvas_clipPath(SkCanvas* canvas, const SkPath& path, SkRegion::Op op, bool antiAlias) {
    forward<&SkiaInterface::SkCanvas_clipPath>(canvas, path, op, antiAlias);
}

void SkCanvas_clipRect(SkCanvas* canvas, const SkRect& rect, SkRegion::Op op) {
    forward<&SkiaInterface::SkCanvas_clipRect>(canvas, rect, op);
}

void SkCanvas_save(SkCanvas* canvas) { forward<&SkiaInterface::SkCanvas_save>(canvas); }

void SkCanvas_restore(SkCanvas* canvas) { forward<&SkiaInterface::SkCanvas_restore>(canvas); }

SkBitmapPtr newSkBitmap() {
    // Releasing hands the bitmap over to SkBitmapPtr, which leaves it with a single owner.
    return SkBitmapPtr((adapter() ? adapter()->newSkBitmap() : std::make_unique<SkBitmap>()).release());
}

void destroySkBitmap(SkBitmap* bitmap) { delete bitmap; }

// Unlike the drawing calls, this one has no null test: without an adapter the bitmap is read
// directly, so it must exist.
int SkBitmap_width(const SkBitmap* bitmap) { return adapter() ? adapter()->SkBitmap_width(bitmap) : bitmap->width(); }

int SkBitmap_height(const SkBitmap* bitmap) {
    return adapter() ? adapter()->SkBitmap_height(bitmap) : bitmap->height();
}

int SkBitmap_rowBytes(const SkBitmap* bitmap) {
    return adapter() ? adapter()->SkBitmap_rowBytes(bitmap) : static_cast<int>(bitmap->rowBytes());
}

std::shared_ptr<SkShader> newSkColorShader(SkColor color) {
    return adapter() ? adapter()->newSkColorShader(color) : std::make_shared<SkColorShader>(color);
}

void SkPath_setFillType(SkPath* path, SkPath::FillType type) {
    adapter() ? adapter()->SkPath_setFillType(path, type) : path->setFillType(type);
}
