#include "host/shared_image.h"

#include <utility>

#include "graphics/render.h"

std::unique_ptr<SharedImage> SharedImage::around(ImagePtr image) {
    if (!image) return nullptr;
    auto target = std::make_unique<SharedImage>();
    if (image->pixels) ddImageToSkBitmap(&target->bitmap_, image.get());
    target->image_ = std::move(image);
    return target;
}

std::unique_ptr<SharedImage> SharedImage::ofSize(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    return around(dd_newImage(width, height));
}

std::unique_ptr<SharedImage> SharedImage::overArray(JNIEnv* env, jintArray pixels, int rowStride, int width,
                                                    int height) {
    constexpr int kPixelBytes = sizeof(jint);
    const int stride = rowStride / kPixelBytes;
    if (rowStride % kPixelBytes != 0 || stride < width) return nullptr;
    if ((int64_t{height} - 1) * stride + width > env->GetArrayLength(pixels)) return nullptr;

    auto target = ofSize(width, height);
    if (!target) return nullptr;
    target->hostArray_ = GlobalRef<jintArray>(env, pixels);
    target->hostStride_ = stride;
    return target;
}

std::unique_ptr<SharedImage> SharedImage::overBitmap(const SkBitmap& bitmap) {
    if (!bitmap.readyToDraw()) return nullptr;
    auto target = around(
        dd_newImageFromBuffer(nullptr, SkBitmap_width(&bitmap), SkBitmap_rowBytes(&bitmap), SkBitmap_height(&bitmap)));
    if (target) target->bitmap_ = bitmap;
    return target;
}

std::unique_ptr<SharedImage> SharedImage::forSurface() { return around(dd_newImageFromBuffer(nullptr, 0, 0, 0)); }

bool SharedImage::isOwnImage(int width, int height) const {
    return image_->ownsPixels && !hostArray_ && image_->width == width && image_->height == height;
}

void SharedImage::bind(_ddRender* render) {
    if (image_->pixels) {
        RenderInit(render, image_.get());
    } else if (bitmap_.readyToDraw()) {
        RenderInit2(render, &bitmap_);
    }
}

void SharedImage::publish(std::span<const _ddRect> rects) const {
    JNIEnv* env = hostArray_ ? GetJavaEnv() : nullptr;
    if (!env) return;
    for (const _ddRect& rect : rects) {
        const _ddRect area = ddRect_intersectRect(ddRect_integerRect(rect), ddImage_getRect(image_.get()));
        const int left = wholePixel(area.xmin);
        const int width = wholePixel(ddRect_getWidth(area));
        if (width == 0) continue;
        for (int y = wholePixel(area.ymin); y < wholePixel(area.ymax); ++y) {
            env->SetIntArrayRegion(hostArray_.get(), y * hostStride_ + left, width, bitmap_.row<jint>(y) + left);
        }
    }
}
