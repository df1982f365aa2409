#include "support/test_canvas.h"

#include <cstdlib>
#include <stdexcept>

#include "skia/sk_image_encoder.h"

void loadSkiaAdapter() {
    constexpr int kSdkLevel = 18;
    if (!SkiaInterface_initQuillbyPortsLib(kSdkLevel)) {
        throw std::runtime_error(std::string("cannot load ") + skiaAdapterName(kSdkLevel));
    }
}

bool writePng(const ddImage* image, const std::string& path) {
    SkBitmap bitmap;
    ddImageToSkBitmap(&bitmap, image);
    return SkImageEncoder::EncodeFile(path.c_str(), bitmap, SkImageEncoder::Type::kPNG, 100);
}

int countDifferentPixels(const ddImage* first, const ddImage* second, int tolerance) {
    if (first->width != second->width || first->height != second->height) throw std::invalid_argument("sizes differ");
    int count = 0;
    for (int y = 0; y < first->height; ++y) {
        const auto p = ddImage_getRow(first, y), q = ddImage_getRow(second, y);
        for (size_t x = 0; x < p.size(); ++x) {
            const auto differs = [&](auto channel) { return std::abs(channel(p[x]) - channel(q[x])) > tolerance; };
            count += p[x] != q[x] && (differs(alphaOf) || differs(redOf) || differs(greenOf) || differs(blueOf));
        }
    }
    return count;
}

TestCanvas::TestCanvas(int width, int height) : image_(dd_newImage(width, height)) {
    loadSkiaAdapter();
    RenderInit(&render_, image_.get());
}
