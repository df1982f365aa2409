/*
 * Loads four adapter libraries by file name, looks up the factory in each and draws through the
 * interface it returns, checking the pixels of two bitmaps that take turns behind one canvas.
 */
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/skia/drawing.h"
#include "ports/skia_interface.h"

namespace {

TEST(Adapters, EachLoadsByNameAndDraws) {
    for (const std::string release : {"2_1", "4_0", "4_1", "4_3"}) {
        void* library = dlopen(("libQuillbyPorts_" + release + ".so").c_str(), RTLD_NOW);
        ASSERT_TRUE(library) << dlerror();
        const auto entry = reinterpret_cast<decltype(&NewSkiaInterface)>(dlsym(library, "NewSkiaInterface"));
        ASSERT_TRUE(entry);
        SkiaInterface* skia = entry();

        const SkBitmap first = newBitmap(2, 1);
        SkBitmap second = newBitmap(12, 12);
        std::unique_ptr<SkCanvas> canvas;
        skia->SkCanvas_setBitmapDevice(canvas, second);
        // This empty clip is set for the second bitmap. If it outlived the next setBitmapDevice,
        // the rectangle below would leave nothing on the first.
        skia->SkCanvas_clipRegion(canvas.get(), SkRegion(), SkRegion::Op::kReplace);
        skia->SkCanvas_setBitmapDevice(canvas, first);

        SkPaint paint;
        paint.setShader(skia->newSkColorShader(0xFF123456));
        // The rectangle spans x 1 to 2, so the left pixel has to stay 0.
        skia->SkCanvas_drawRect(canvas.get(), {1, 0, 2, 1}, paint);
        EXPECT_THAT(colorsOf(first), testing::ElementsAre(0, 0xFF123456));
        EXPECT_THAT(colorsOf(second), testing::Each(0));

        skia->Skia_drawText(&second, u"H", 0, 11, paint);
        EXPECT_THAT(colorsOf(second), testing::Contains(0xFF123456));
    }
}

}  // namespace
