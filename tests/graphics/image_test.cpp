/*
 * Checks images in memory and the decoder that makes them from picture files. The drawing tests
 * compare pixels, bytes, or a whole image as the string that picture() makes. The decoder tests
 * share a fixture that draws two translucent pixels and writes them as a PNG, so each starts from
 * a fresh plain file; one of them then encrypts that file in place and sets the global observer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "build_settings.h"
#include "foundation/AESCipher/aes_cipher.h"
#include "foundation/pet_aux.h"
#include "foundation/quillby_frame.h"
#include "graphics/decoder.h"
#include "graphics/shape_drawing.h"
#include "shapes.h"
#include "support/scratch_folder.h"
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
    // The last pair is refused for its area: each side of 16000 is below the limit, but 256
    // million pixels are too many.
    for (const auto& [width, height] : {std::pair(16384, 1), {1, 65536}, {-1, 1}, {INT32_MAX, 1}, {16000, 16000}}) {
        EXPECT_FALSE(dd_newImage(width, height)) << width << " x " << height;
    }
    // Four pixels need 16 bytes and the row has 8; below, a row of 6 bytes is no whole number of
    // pixels.
    EXPECT_FALSE(dd_newImageFromBuffer(buffer, 4, 8, 1));
    EXPECT_FALSE(dd_newImageFromBuffer(buffer, 1, 6, 2));
}

TEST(Image, WritesPremultipliedBytesInTheCallersRows) {
    alignas(4) uint8_t bytes[2][8] = {};
    const ImagePtr image = dd_newImageFromBuffer(bytes, 1, 8, 2);
    ddImage_clear(image.get(), 0x80FF8000);
    // Bytes lie as red, green, blue, alpha, scaled by alpha: green is 128 * 128 / 255 = 64. The
    // last four bytes are padding of the 8-byte row and must stay untouched.
    EXPECT_THAT(bytes[1], ElementsAre(128, 64, 0, 128, 0, 0, 0, 0));

    ddImage_ApplyCXform(image.get(), {.rMult = 0, .aMult = 512, .bAdd = 7});
    const ImagePtr copy = dd_newImageCopy(image.get());
    // The copy packs its rows without padding, so 8 bytes hold both. Doubling alpha saturates it
    // at 255, and green, 128 before scaling by alpha, is stored in full.
    EXPECT_THAT(std::vector(copy->pixels, copy->pixels + 8), ElementsAre(0, 128, 7, 255, 0, 128, 7, 255));
}

TEST(Image, RectanglesAreClipped) {
    const ImagePtr image = dd_newImage(4, 4);
    // The right edge at 2047 lies one unit short of two pixels, so column 1 is not painted.
    ddImage_fillRect(image.get(), {INT32_MIN, 2047, 1024, INT32_MAX}, kRed);
    ddImage_clearRect(image.get(), ddInvalidRect);
    ddImage_clearRect(image.get(), dd_makePixelRect(-9, 2, 99, 1));
    EXPECT_EQ(picture(image.get(), kRed), ".... #... .... #... ");

    ddImage_clearBlack(image.get());
    ddImage_fillRectOutline(image.get(), dd_makePixelRect(1, 0, 9, 3), kRed);
    // The right side of the outline lies beyond the image and is cut off, not drawn along the
    // border.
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

class Decoder : public testing::Test {
protected:
    void SetUp() override {
        ddImage_fillRect(drawn.image(), dd_makePixelRect(1, 0, 2, 1), 0x80FF0000);
        ASSERT_TRUE(drawn.writePng(path));
    }
    // A test may install an observer that lives in its own body. Resetting it here, which also
    // happens after a failed ASSERT, keeps later tests from reaching it.
    void TearDown() override { MPetPluginObserver::SetInstance(nullptr); }

    TestCanvas drawn{3, 2};
    ScratchFolder folder;
    // Built from folder, which must therefore be declared before it.
    const std::string path = folder.path("picture.png");
    const CDecoder decoder;
};

TEST_F(Decoder, GivesImagesThatFillsCanPaint) {
    BitmapSource bitmap;
    bitmap.image = decoder.Decode(path.c_str());
    ASSERT_TRUE(bitmap.image);
    EXPECT_EQ(picture(dd_newImageCopy(bitmap.image.get()).get(), 0x80FF0000), ".## ... ");

    TestShape box(dd_newClippedBitmapFill(&bitmap, {}), 0, 0, 3, 2);
    TestCanvas canvas(3, 2);
    DrawShapeInstance(box.instance(), {}, {}, canvas.render());
    EXPECT_EQ(countDifferentPixels(canvas.image(), drawn.image()), 0);
}

TEST_F(Decoder, AnswersNullForWhatIsNoImage) {
    const std::vector<uint8_t> bytes = fileBytes(path);
    EXPECT_TRUE(CDecoder::DecodeBuffer(bytes));
    EXPECT_FALSE(CDecoder::DecodeBuffer(std::span(bytes).first(bytes.size() / 2)));
    EXPECT_FALSE(CDecoder::DecodeBuffer({}));
    EXPECT_FALSE(decoder.Decode(folder.path("missing.png").c_str()));
    EXPECT_FALSE(decoder.Decode(nullptr));
}

TEST_F(Decoder, DecryptsOnlyWithItsOwnKey) {
    QuillbyFrame frame;
    MPetPluginObserver::SetInstance(&frame);
    EXPECT_TRUE(decoder.Decode(path.c_str())) << "a plain file";

    // Copied while the picture is still plain, since EncryptImage rewrites the file it is given.
    // DecodeFile then fails on the very file that Decode opens with the matching key.
    const std::string foreign = folder.write("foreign.png", fileBytes(path));
    const std::string key = PetAUX::GetMsgDigestByMd5L(build_settings::kImagePassphrase);
    ASSERT_EQ(resourceCipher()->EncryptImage(path.c_str(), key), CipherStatus::kOk);
    ASSERT_EQ(resourceCipher()->EncryptImage(foreign.c_str(), std::string(32, '7')), CipherStatus::kOk);
    EXPECT_FALSE(CDecoder::DecodeFile(path.c_str()));
    EXPECT_FALSE(decoder.Decode(foreign.c_str()));
    const ImagePtr image = decoder.Decode(path.c_str());
    ASSERT_TRUE(image);
    EXPECT_EQ(countDifferentPixels(image.get(), drawn.image()), 0);
}

}  // namespace
