/*
 * Wraps pixel rows that the caller owns in a bitmap and draws that on the host's canvas, with the
 * matrix and colour transform of the linked video drawable or, when none is linked, with neutral
 * ones.
 */
#include "player/display/video_view.h"

#include "foundation/host_calls.h"
#include "player/display/draw_video.h"

SkBitmapPtr videoFrameOver(uint8_t* data, int width, int height, bool argb) {
    SkBitmapPtr frame = newSkBitmap();
    frame->setConfig(argb ? SkBitmap::Config::kARGB_8888 : SkBitmap::Config::kRGB_565, width, height);
    frame->setPixels(data);
    return frame->readyToDraw() ? std::move(frame) : nullptr;
}

void VideoView::updateSurface() { CallJavaDrawNow(0, 0, 0, 0); }

void VideoView::setDrawVideo(_ddDrawVideo* video) {
    if (video_) video_->view = nullptr;
    // The old link is cut first, so when the same video is set again its `view` is null by now and
    // this view keeps its frame.
    if (video && video->view) video->view->reset();
    video_ = video;
    if (video_) video_->view = this;
}

void VideoView::reset() {
    frame_ = nullptr;
    setDrawVideo(nullptr);
}

bool VideoView::doDraw(SkCanvas* canvas) {
    if (!frame_) return false;
    SkiaApplyCxform(video_ ? video_->cxform : ddEmptyCXform, &paint_, filter_);
    const SkMatrix matrix = ddMatrixToSkMatrix(video_ ? video_->lastMatrix : ddIdentityMatrix);
    SkCanvas_drawBitmapMatrix(canvas, *frame_, matrix, &paint_);
    paint_.reset();
    return true;
}
