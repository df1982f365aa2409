/*
 * Encodes and decodes images through files and memory, and compares the pixels. Some inputs are
 * written by the encoder under test, some are fixture files, and the GIF and BMP files are put
 * together byte by byte so that their rarer features can be reached. One list with a sample of
 * every format feeds both the damage test and the thread test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>

#include "platform/skia/drawing.h"
#include "skia/sk_image_decoder.h"
#include "skia/sk_image_encoder.h"
#include "support/scratch_folder.h"

namespace {

using testing::ElementsAre;
using Bytes = std::vector<uint8_t>;
using Type = SkImageEncoder::Type;

constexpr SkColor kRed = 0xFFFF0000;
constexpr SkColor kBlue = 0xFF0000FF;

/// None when the bytes do not decode.
std::vector<SkColor> decoded(const Bytes& bytes) {
    SkBitmap bitmap;
    return SkImageDecoder::DecodeMemory(bytes, &bitmap) ? colorsOf(bitmap) : std::vector<SkColor>();
}

/// 32 x 16: orange on the left, half-transparent blue on the right.
Bytes encodedFlag(Type type) {
    const ScratchFolder folder;
    const SkBitmap flag = drawn(32, 16, [](SkCanvas& canvas) {
        canvas.drawRect({0, 0, 16, 16}, smoothPaint(0xFFFF8000));
        canvas.drawRect({16, 0, 32, 16}, smoothPaint(0x800000FF));
    });
    EXPECT_TRUE(SkImageEncoder::EncodeFile(folder.path("flag").c_str(), flag, type, 100));
    return fileBytes(folder.path("flag"));
}

/// `colors` is the palette or the masks.
Bytes bmp(int32_t width, int32_t height, uint32_t depth, uint32_t compression, const std::vector<uint32_t>& colors,
          const Bytes& data) {
    // Thirteen words after the two letters make 2 + 52 = 54 bytes, the offset at which the colours
    // start. Words of 64 bits hold negative heights as well as colours above INT32_MAX.
    std::vector<int64_t> words = {0, 0, 54 + 4 * std::ssize(colors), 40, width, height, 1 | depth << 16, compression};
    words.resize(13);
    words.insert(words.end(), colors.begin(), colors.end());
    Bytes file = {'B', 'M'};
    for (const int64_t word : words) {
        // The low byte goes first, so a colour 0xAARRGGBB lands as blue, green, red, as a palette
        // entry needs.
        for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<uint8_t>(word >> shift));
    }
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// The bottom row comes first: a run of 4 alternates indices 0 and 1. After the end of the line, 0,
// 2, 1, 0 skips one pixel, which stays transparent, and 0, 3 announces three literal pixels 1, 1,
// 0, padded to two bytes. 0, 1 ends the image.
Bytes runLengthBmp() { return bmp(4, 2, 4, 2, {kRed, kBlue}, {4, 0x01, 0, 0, 0, 2, 1, 0, 0, 3, 0x11, 0x00, 0, 1}); }

/// A 2 x 3 screen of red, blue and a transparent colour. In its right column lies an interlaced frame whose rows are
/// stored as red, blue, transparent.
Bytes gif() {
    // Three interlaced rows are stored in the order 0, 2, 1, so blue belongs at the bottom and the
    // transparent pixel in the middle. The codes are packed from the low bit: 0x44, 0x54 gives 4,
    // 0, 1, 2 in three bits each and 5 in the last four.
    return {'G',  'I',  'F',  '8',  '9', 'a', 2, 0, 3, 0,    0x81, 0, 0,  // screen
            255,  0,    0,    0,    0,   255, 9, 9, 9, 0,    0,    0,     // palette
            0x21, 0xF9, 4,    1,    0,   0,   2, 0,                       // index 2 is transparent
            0x2C, 1,    0,    0,    0,   1,   0, 3, 0, 0x40,              // frame
            2,    2,    0x44, 0x54, 0,   0x3B};                           // clear, 0, 1, 2, end
}

std::vector<Bytes> everyFormat() {
    return {encodedFlag(Type::kPNG),  encodedFlag(Type::kJPEG),
            encodedFlag(Type::kWEBP), gif(),
            runLengthBmp(),           bmp(1, 2, 24, 0, {}, {1, 2, 3, 0, 4, 5, 6, 0})};
}

MATCHER_P(IsNearly, expected, "") {
    return std::ranges::all_of(std::array{0, 8, 16, 24}, [&](int shift) {
        // Each channel may be off by 4, since JPEG and WebP can lose a little. The casts to int
        // keep a negative difference from wrapping round.
        return std::abs(static_cast<int>(arg >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF)) <= 4;
    });
}

TEST(SkImageCodecs, WhatIsWrittenReadsBack) {
    const struct {
        Type type;
        uint8_t firstByte;
        // JPEG has no alpha, so half-transparent blue comes back as its premultiplied value 0x80,
        // opaque.
        SkColor right;
    } cases[] = {{Type::kPNG, 0x89, 0x800000FF}, {Type::kWEBP, 'R', 0x800000FF}, {Type::kJPEG, 0xFF, 0xFF000080}};
    for (const auto& [type, firstByte, right] : cases) {
        const ScratchFolder folder;
        const Bytes bytes = encodedFlag(type);
        EXPECT_EQ(bytes.at(0), firstByte);
        SkBitmap bitmap;
        ASSERT_TRUE(SkImageDecoder::DecodeFile(folder.write("flag", bytes).c_str(), &bitmap));
        EXPECT_EQ(bitmap.width(), 32);
        EXPECT_THAT(bitmap.getColor(4, 15), IsNearly(0xFFFF8000));
        EXPECT_THAT(bitmap.getColor(28, 0), IsNearly(right));
        // This reads the stored blue byte of pixel 28. It is about 128 in all three cases, whereas
        // getColor would show 255 for the two formats with alpha.
        EXPECT_NEAR(bitmap.row<uint8_t>(0)[28 * 4 + 2], 128, 4) << "not premultiplied";
    }
}

TEST(SkImageCodecs, ReadsPalettedAndGreyPng) {
    EXPECT_THAT(decoded(fileBytes(fixturePath("palette_1_bit.png"))), ElementsAre(kRed, 0x800000FF));
    EXPECT_THAT(decoded(fileBytes(fixturePath("grey_16_bit_interlaced.png"))), ElementsAre(0xFF404040, 0xFFC0C0C0));
}

TEST(SkImageCodecs, ReadsAnInterlacedGifFrameInItsPlace) {
    EXPECT_THAT(decoded(gif()), ElementsAre(0, kRed, 0, 0, 0, kBlue));
}

TEST(SkImageCodecs, ReadsEachKindOfBmp) {
    // Rows are stored from the bottom up, each padded to 4 bytes, with blue first: 1, 2, 3 becomes
    // 0xFF030201 in the lower row. A negative height, as in the next case, stores the top row
    // first.
    EXPECT_THAT(decoded(bmp(1, 2, 24, 0, {}, {1, 2, 3, 0, 4, 5, 6, 0})), ElementsAre(0xFF060504, 0xFF030201));
    EXPECT_THAT(decoded(bmp(1, -2, 32, 0, {}, {1, 2, 3, 0, 4, 5, 6, 0})), ElementsAre(0xFF030201, 0xFF060504));
    // 0xA0 begins with the bits 1, 0, 1, which pick blue, red, blue.
    EXPECT_THAT(decoded(bmp(3, 1, 1, 0, {kRed, kBlue}, {0xA0, 0, 0, 0})), ElementsAre(kBlue, kRed, kBlue));
    EXPECT_THAT(decoded(bmp(2, 1, 16, 3, {0xF800, 0x07E0, 0x1F}, {0, 0xF8, 0x1F, 0})), ElementsAre(kRed, kBlue));
    EXPECT_THAT(decoded(runLengthBmp()), ElementsAre(0, kBlue, kBlue, kRed, kRed, kBlue, kRed, kBlue));
}

TEST(SkImageCodecs, AFileThatIsCutShortFailsAndADamagedOneIsSurvived) {
    for (const Bytes& file : everyFormat()) {
        const std::vector<SkColor> whole = decoded(file);
        ASSERT_FALSE(whole.empty());
        for (size_t i = 0; i < file.size(); ++i) {
            // Only what follows the last pixel may be missing.
            const std::vector<SkColor> cut = decoded(Bytes(file.begin(), file.begin() + static_cast<ptrdiff_t>(i)));
            EXPECT_TRUE(cut.empty() || cut == whole) << file[1] << " cut at " << i;

            Bytes damaged = file;
            // Three bits are flipped in one byte at a time, in headers and pixel data alike. The
            // result may decode or fail, but the return value and the bitmap must agree.
            damaged[i] ^= 0x15;
            SkBitmap bitmap;
            const bool read = SkImageDecoder::DecodeMemory(damaged, &bitmap);
            EXPECT_EQ(read, bitmap.readyToDraw());
            // A PNG carries checksums, so damage to what it shows cannot go unnoticed.
            if (file[0] == 0x89 && read) {
                EXPECT_EQ(colorsOf(bitmap), whole) << "PNG damaged at " << i;
            }
        }
    }
}

TEST(SkImageCodecs, RefusesMorePixelsThanABitmapMayHold) {
    SkBitmap bitmap;
    // The data is just an end mark, so a few bytes claim a large image and the claimed size alone
    // decides. 8192 x 4097 is one row above 2^25 pixels.
    EXPECT_TRUE(SkImageDecoder::DecodeMemory(bmp(8192, 16, 8, 1, {}, {0, 1}), &bitmap));
    EXPECT_FALSE(SkImageDecoder::DecodeMemory(bmp(8192, 4097, 8, 1, {}, {0, 1}), &bitmap));
    // INT32_MIN has no positive counterpart in 32 bits, so turning the height round must not
    // overflow.
    EXPECT_FALSE(SkImageDecoder::DecodeMemory(bmp(-1, INT32_MIN, 32, 0, {}, {0, 1}), &bitmap));
    Bytes vast = gif();
    // These are the high bytes of the screen's width and height, which become 8194 and 8195.
    vast[7] = vast[9] = 0x20;
    EXPECT_FALSE(SkImageDecoder::DecodeMemory(vast, &bitmap));
    // The refused images leave the bitmap from the first decoding as it was.
    EXPECT_EQ(bitmap.height(), 16);
}

TEST(SkImageCodecs, ReportsFilesThatCannotBeReadOrWritten) {
    const ScratchFolder folder;
    SkBitmap bitmap = newBitmap(2, 2);
    EXPECT_FALSE(SkImageDecoder::DecodeFile(folder.path("absent").c_str(), &bitmap));
    EXPECT_FALSE(SkImageDecoder::DecodeFile(folder.root().c_str(), &bitmap));
    for (const Type type : {Type::kPNG, Type::kJPEG, Type::kWEBP}) {
        // On Linux this device opens normally but fails every write for lack of space, so the
        // encoder has to notice errors after opening.
        EXPECT_FALSE(SkImageEncoder::EncodeFile("/dev/full", bitmap, type, 100));
        EXPECT_FALSE(SkImageEncoder::EncodeFile(folder.path("absent/image").c_str(), bitmap, type, 100));
        EXPECT_FALSE(SkImageEncoder::EncodeFile(folder.path("image").c_str(), SkBitmap(), type, 100));
    }
}

TEST(SkImageCodecs, ThreadsDecodeAtOnce) {
    const std::vector<Bytes> files = everyFormat();
    const auto decodeAll = [&] {
        std::vector<std::vector<SkColor>> images;
        // Both threads go through all the formats twenty times in the same order, so their lists
        // can be compared directly.
        for (size_t i = 0; i < 20 * files.size(); ++i) images.push_back(decoded(files[i % files.size()]));
        return images;
    };
    auto other = std::async(std::launch::async, decodeAll);
    const auto own = decodeAll();
    EXPECT_TRUE(own == other.get());
}

}  // namespace
