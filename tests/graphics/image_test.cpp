#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shapes.h"
#include "support/test_canvas.h"

namespace {

using testing::ElementsAre;

/// The rows of the image, with '#' for `color`, '.' for nothing and '?' for the rest.
std::string picture(const ddImage* image, uint32_t color) {
    std::string text;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const uint32_t found = ddImage_getPixel(image, x, y);
            text += found == color ? '#' : found == 0 ? '.' : '?';
        }
        text += ' ';
    }
    return text;
}

TEST(Image, RefusesSizesThatDoNotFit) {
    uint32_t buffer[4] = {};
    EXPECT_TRUE(dd_newImage(16383, 1));
    EXPECT_TRUE(dd_newImage(65535, 1, true));
    EXPECT_TRUE(dd_newImageFromBuffer(nullptr, 320, 0, 240));
    for (const auto& [width, height] : {std::pair(16384, 1), {1, 65536}, {-1, 1}, {INT32_MAX, 1}, {16000, 16000}}) {
        EXPECT_FALSE(dd_newImage(width, height)) << width << " x " << height;
    }
    EXPECT_FALSE(dd_newImageFromBuffer(buffer, 4, 8, 1));
    EXPECT_FALSE(dd_newImageFromBuffer(buffer, 1, 6, 2));
}

TEST(Image, WritesPremultipliedBytesInTheCallersRows) {
    alignas(4) uint8_t bytes[2][8] = {};
    const ImagePtr image = dd_newImageFromBuffer(bytes, 1, 8, 2);
    ddImage_clear(image.get(), 0x80FF8000);
    EXPECT_THAT(bytes[1], ElementsAre(128, 64, 0, 128, 0, 0, 0, 0));

    ddImage_ApplyCXform(image.get(), {.rMult = 0, .aMult = 512, .bAdd = 7});
    const ImagePtr copy = dd_newImageCopy(image.get());
    EXPECT_THAT(std::vector(copy->pixels, copy->pixels + 8), ElementsAre(0, 128, 7, 255, 0, 128, 7, 255));
}

TEST(Image, RectanglesAreClipped) {
    const ImagePtr image = dd_newImage(4, 4);
    ddImage_fillRect(image.get(), {INT32_MIN, 2047, 1024, INT32_MAX}, kRed);
    ddImage_clearRect(image.get(), ddInvalidRect);
    ddImage_clearRect(image.get(), dd_makePixelRect(-9, 2, 99, 1));
    EXPECT_EQ(picture(image.get(), kRed), ".... #... .... #... ");

    ddImage_clearBlack(image.get());
    ddImage_fillRectOutline(image.get(), dd_makePixelRect(1, 0, 9, 3), kRed);
    EXPECT_EQ(picture(image.get(), kRed), ".### .#.. .### .... ");
}

TEST(Image, BlendsOverOpaqueTranslucentAndEmptyPixels) {
    const ImagePtr image = dd_newImage(3, 1);
    ddImage_fillRect(image.get(), dd_makePixelRect(0, 0, 1, 1), kBlue);
    ddImage_fillRect(image.get(), dd_makePixelRect(1, 0, 1, 1), 0x80FF0000);
    ddImage_blendRect(image.get(), dd_makePixelRect(0, 0, 9, 9), 0x80FF0000);
    EXPECT_EQ(ddImage_getPixel(image.get(), 0, 0), 0xFF7F007F);
    EXPECT_EQ(ddImage_getPixel(image.get(), 1, 0), 0xC0FF0000) << "red over red stays pure";
    EXPECT_EQ(ddImage_getPixel(image.get(), 2, 0), 0x80FF0000);
}

}  // namespace
