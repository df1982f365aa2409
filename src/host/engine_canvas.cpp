// The drawing target: setting it up, drawing a frame into it, and handing its pixels to the host. The player's main
// renderer is bound to the current target and to nothing else.
#include <utility>

#include "foundation/ascii.h"
#include "graphics/render.h"
#include "host/flash_engine.h"
#include "skia/sk_image_encoder.h"

namespace {

SkImageEncoder::Type encoderFor(std::string_view format) {
    if (equalsIgnoreCase(format, "jpg")) return SkImageEncoder::Type::kJPEG;
    return equalsIgnoreCase(format, "webp") ? SkImageEncoder::Type::kWEBP : SkImageEncoder::Type::kPNG;
}

/// Null when no such image can be made.
std::unique_ptr<SharedImage> scaledCopy(const SkBitmap& source, int width, int height) {
    auto copy = SharedImage::ofSize(width, height);
    std::unique_ptr<SkCanvas> canvas;
    if (copy) SkCanvas_setBitmapDevice(canvas, copy->bitmap());
    if (!canvas) return nullptr;

    const auto factor = [](int to, int from) { return doubleToFixed(static_cast<float>(to) / from); };
    const _ddMatrix scaling = dd_makeScalingMatrix(factor(width, source.width()), factor(height, source.height()));
    SkPaint paint;
    paint.setFilterBitmap(width != source.width() || height != source.height());
    SkCanvas_drawBitmapMatrix(canvas.get(), source, ddMatrixToSkMatrix(scaling), &paint);
    return copy;
}

}  // namespace

std::unique_ptr<SharedImage> CFlashEngine::SetTarget(CanvasMode mode, std::unique_ptr<SharedImage> image) {
    iCanvasMode = mode;
    {
        const CritScope lock(iImageLock);
        iImage.swap(image);
        iImageDrawn = false;
    }
    BindTarget();
    return image;
}

void CFlashEngine::BindTarget() {
    if (!iPlayer) return;
    ddRender_unbind(iPlayer->mainRender.get());
    if (iImage) iImage->bind(iPlayer->mainRender.get());
    iPlayer->fullRedraw = true;
}

void CFlashEngine::DropTarget() {
    SetTarget(iCanvasMode == CanvasMode::kSurface ? CanvasMode::kSurface : CanvasMode::kNone, nullptr);
}

void CFlashEngine::InitCanvas(JNIEnv* env, jintArray pixels, int rowStride, int width, int height) {
    auto image = pixels ? SharedImage::overArray(env, pixels, rowStride, width, height) : nullptr;
    if (pixels && !image) return;
    const EngineScope lock;
    iHostBitmap.reset();
    SetTarget(pixels ? CanvasMode::kImage : CanvasMode::kNone, std::move(image));
}

void CFlashEngine::InitCanvas(const SkBitmap* bitmap) {
    auto image = bitmap ? SharedImage::overBitmap(*bitmap) : nullptr;
    if (bitmap && !image) return;
    const EngineScope lock;
    iHostBitmap = image ? image->bitmap() : SkBitmap();
    SetTarget(bitmap ? CanvasMode::kImage : CanvasMode::kNone, std::move(image));
}

void CFlashEngine::InitCanvas(int width, int height) {
    const EngineScope lock;
    DoInitCanvas(width, height);
}

void CFlashEngine::DoInitCanvas(int width, int height) {
    if (iImage && iImage->isOwnImage(width, height)) return;
    auto image = SharedImage::ofSize(width, height);
    if (!image) return;
    iHostBitmap.reset();
    iOwnImageWidth = width;
    iOwnImageHeight = height;
    SetTarget(CanvasMode::kImage, std::move(image));
}

void CFlashEngine::InitSurface(jobject surface) {
    const EngineScope lock;
    if (surface) {
        SetTarget(CanvasMode::kSurface, SharedImage::forSurface());
    } else if (iCanvasMode == CanvasMode::kImage) {
        BindTarget();
    } else {
        SetTarget(CanvasMode::kNone, nullptr);
    }
}

void CFlashEngine::SetDrawView(jobject view, bool clear) {
    const EngineScope lock;
    if (view) iFullRedrawOnce = true;
    iClearBeforeDraw = clear;
}

void CFlashEngine::SetUpdateBounds(int x, int y, int width, int height) {
    const EngineScope lock;
    if (!iPlayer) return;
    iHostSetsUpdateBounds = true;
    ddPlayer_setUpdateBounds(iPlayer.get(), x, y, width, height, true);
    NoteExposure();
}

void CFlashEngine::SetTransparencyFactor(int percent) {
    iAlpha = percent < 100 ? std::max(percent, 0) * 256 / 100 : 255;
}

bool CFlashEngine::Display() {
    const BusyScope busy(iPlayer.get());
    // The update pass reads the variables that text fields show and so may run scripts: not under the image lock.
    const bool updated = ddPlayer_updateList(iPlayer.get());
    if (updated) Draw();
    iPlayer->sizeChanged = false;
    // Before the host hears of the frame, since what it does then may dirty the next one.
    ddPlayer_clearUpdateList(iPlayer.get());
    return updated || iFullRedrawOnce;
}

void CFlashEngine::Draw() {
    _ddPlayer* player = iPlayer.get();
    _ddRender* render = player->mainRender.get();
    const CritScope lock(iImageLock);
    iUpdateRect = ddPlayer_getUpdateRect(player, iUpdateRect);
    if (!iImage || !render->canvas) return;

    ddRender_saveCanvas(render);
    ddRender_ClipRect(render, &player->updateList);
    if (iCanvasMode == CanvasMode::kSurface && iClearBeforeDraw) {
        render->canvas->drawColor(0, SkXfermode::Mode::kClear);
    } else {
        ddRender_clear(render);
    }
    const std::span<const _ddRect> drawn = ddPlayer_drawInImage(player, iImage->image());
    ddRender_restoreCanvas(render);
    iImage->publish(drawn);
    iImageDrawn = true;
}

void CFlashEngine::DrawNow() {
    _ddRect rect = dd_makeRect(0, 0, 0, 0);
    if (!std::exchange(iFullRedrawOnce, false)) {
        const CritScope lock(iImageLock);
        rect = iUpdateRect;
    }
    CallJavaDrawNow(wholePixel(rect.xmin), wholePixel(rect.ymin), wholePixel(rect.xmax), wholePixel(rect.ymax));
}

void CFlashEngine::NoteExposure() {
    if (!ddUpdateList_isEmpty(&iPlayer->exposedList)) iExposed = true;
}

void CFlashEngine::update() {
    if (!iExposed.exchange(false)) return;
    // The host holds the image lock, which a frame that holds the engine lock may be waiting for.
    const CritScope lock(iEngineLock, std::try_to_lock);
    if (lock && !IsBusy()) {
        DrawExposed();
    } else if (!postToDrawThread(this, kUpdateMessage)) {
        iExposed = true;
    }
}

bool CFlashEngine::DrawExposed() {
    if (!iPlayer || !iHostSetsUpdateBounds || ddUpdateList_isEmpty(&iPlayer->exposedList)) return false;
    const BusyScope busy(iPlayer.get());
    // What scripts have dirtied since the last frame is kept for the next, which tells the host of it.
    std::swap(iPlayer->updateList, iPlayer->exposedList);
    Draw();
    std::swap(iPlayer->updateList, iPlayer->exposedList);
    ddUpdateList_clear(&iPlayer->exposedList);
    return true;
}

void CFlashEngine::nDraw(SkCanvas* canvas, int x, int y) {
    update();
    const CritScope lock(iImageLock);
    if (canvas && iImageDrawn) {
        SkPaint paint;
        paint.setDither(true);
        // Hosts rely on 0 being opaque.
        if (const int alpha = iAlpha; alpha != 0) paint.setAlpha(alpha);
        SkCanvas_drawBitmap(canvas, iImage->bitmap(), x, y, &paint);
        iVideoView.doDraw(canvas);
    }
    iUpdateRect = ddInvalidRect;
}

bool CFlashEngine::ScreenCapture(const char* path, std::string_view format, int width, int height) {
    constexpr int kQuality = 100;
    // A copy also at the image's own size, so that frames go on while it is encoded.
    std::unique_ptr<SharedImage> copy;
    {
        const CritScope lock(iImageLock);
        if (!iImage || !iImage->bitmap().readyToDraw()) return false;
        const SkBitmap& source = iImage->bitmap();
        const bool scaled = width > 0 && height > 0;
        copy = scaledCopy(source, scaled ? width : source.width(), scaled ? height : source.height());
    }
    return copy && SkImageEncoder::EncodeFile(path, copy->bitmap(), encoderFor(format), kQuality);
}
