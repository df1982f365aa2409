// The image that frames are drawn into, wherever the host wants it. A target keeps its pixels alive, so the host may
// drop or recycle what it gave at any time.
#pragma once

#include <jni.h>

#include <memory>
#include <span>

#include "foundation/jni/references.h"
#include "graphics/image.h"
#include "skia/sk_bitmap.h"

struct _ddRender;

class SharedImage {
public:
    // Each answers null for a size that is no image's, and when memory runs out.

    /// An image of the engine's own.
    static std::unique_ptr<SharedImage> ofSize(int width, int height);
    /// Null too when the rows, `rowStride` bytes apart, do not fit the array. A virtual machine may move or copy its
    /// arrays, so frames are drawn into pixels of our own and published from there.
    static std::unique_ptr<SharedImage> overArray(JNIEnv* env, jintArray pixels, int rowStride, int width, int height);
    static std::unique_ptr<SharedImage> overBitmap(const SkBitmap& bitmap);
    /// A surface has no pixels that the engine could reach.
    static std::unique_ptr<SharedImage> forSurface();

    ddImage* image() const { return image_.get(); }
    const SkBitmap& bitmap() const { return bitmap_; }
    bool isOwnImage(int width, int height) const;

    /// Points `render` at the pixels; it must be unbound before the target goes.
    void bind(_ddRender* render);
    /// Copies the rectangles to the host's array, if there is one.
    void publish(std::span<const _ddRect> rects) const;

private:
    static std::unique_ptr<SharedImage> around(ImagePtr image);

    ImagePtr image_;
    SkBitmap bitmap_;
    GlobalRef<jintArray> hostArray_;
    /// In ints.
    int hostStride_ = 0;
};
