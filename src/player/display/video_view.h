// A second way to show a video's frame: on the host's canvas, above the engine's image. Video drawables draw their own
// frames, so a view shows only what it is handed. The host draws it under the image lock alone, so whoever hands it a
// frame has to keep that drawing apart from changes to the view and its video.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/weak.h"
#include "graphics/render.h"
#include "media/video_device.h"

struct _ddDrawVideo;

/// A bitmap over packed rows that the caller keeps alive: of 32-bit pixels, or else RGB 565. Null when there are none.
SkBitmapPtr videoFrameOver(uint8_t* data, int width, int height, bool argb);

class VideoView final : public IVideoDevice, public WeakTarget {
public:
    /// Has the host repaint everything.
    void updateSurface() override;

    void setPixels(uint8_t* data, int width, int height, bool argb) {
        frame_ = videoFrameOver(data, width, height, argb);
    }
    /// Whose matrix and colour transform the frame is drawn with. The view is reset when that video loses its frames.
    void setDrawVideo(_ddDrawVideo* video);
    void reset();

    bool isVisible() const { return frame_ != nullptr; }
    /// False without a frame.
    bool doDraw(SkCanvas* canvas);

private:
    SkBitmapPtr frame_;
    SkPaint paint_;
    std::shared_ptr<SkColorMatrixFilter> filter_;
    /// It resets the view before it ends.
    _ddDrawVideo* video_ = nullptr;
};
