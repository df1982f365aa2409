/*
 * Scales a decoded picture to a fixed size, as RGBA or RGB565, and hands it over in two steps.
 * prepare does the slow conversion into a frame of its own without taking the lock, and publish
 * holds the lock only while it copies that frame into the pixels. A publish is meaningful only
 * after a prepare that returned true.
 */
#include "media/frame_buffer.h"

#include <cstring>

extern "C" {
#include <libavutil/pixdesc.h>
}

FrameBuffer::FrameBuffer(int width, int height, bool trueColor)
    : width_(width), height_(height), trueColor_(trueColor), pixels_(rowBytes() * height) {}

bool FrameBuffer::prepare(const AVFrame* picture) {
    const auto from = static_cast<AVPixelFormat>(picture->format);
    const AVPixelFormat to = trueColor_ ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB565;
    // The call reuses or frees the old context, so ownership is released to it first.
    scaler_.reset(sws_getCachedContext(scaler_.release(), picture->width, picture->height, from, width_, height_, to,
                                       SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler_ || !prepared_ || sws_scale_frame(scaler_.get(), prepared_.get(), picture) < 0) return false;
    if (trueColor_ && av_pix_fmt_desc_get(from)->flags & AV_PIX_FMT_FLAG_ALPHA) makeOpaque();
    return true;
}

// The engine would take the pixels for premultiplied ones.
void FrameBuffer::makeOpaque() {
    for (int y = 0; y < height_; ++y) {
        uint8_t* row = prepared_->data[0] + y * prepared_->linesize[0];
        for (int x = 0; x < width_; ++x) row[4 * x + 3] = 0xFF;
    }
}

void FrameBuffer::publish() {
    const std::lock_guard held(lock_);
    for (int y = 0; y < height_; ++y) {
        // Row by row, since FFmpeg may pad its rows beyond rowBytes().
        std::memcpy(&pixels_[y * rowBytes()], prepared_->data[0] + y * prepared_->linesize[0], rowBytes());
    }
}
