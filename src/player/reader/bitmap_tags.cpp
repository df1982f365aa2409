// Lossless and JPEG bitmaps. A movie stores its translucent pixels premultiplied, but nothing makes it do so: every
// channel is cut to the alpha, which the blender relies on. Pixels that a damaged stream does not supply are 0.
#include <algorithm>
#include <array>

#include "player/characters/bitmap_character.h"
#include "player/reader/image_allowance.h"
#include "player/reader/inflater.h"
#include "player/reader/jpeg_image.h"
#include "player/reader/tags.h"

namespace {

// Any other format is read as four bytes a pixel.
enum class LosslessFormat : uint8_t { ColorMapped = 3, FifteenBits = 4 };

using Palette = std::array<uint32_t, 256>;

// The channels go in with red first but are packed with red in the lowest byte and alpha in the
// highest. With alpha 0x80, a red of 0xFF is stored as 0x80 and a red of 0x40 stays as it is.
uint32_t makePixel(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
    return alpha << 24 | std::min(blue, alpha) << 16 | std::min(green, alpha) << 8 | std::min(red, alpha);
}

// The pixel of a colour whose channels are premultiplied already.
uint32_t makePixel(uint32_t color) { return makePixel(alphaOf(color), redOf(color), greenOf(color), blueOf(color)); }

// Scales the alpha and leaves the other channels.
uint32_t ddColor_scale(uint32_t color, uint8_t alpha) {
    if (alpha == 0xFF) return color;
    // An opaque colour takes the new alpha unchanged, because the shift would lose a little: 0x80
    // * 0xFF >> 8 is 0x7F, not 0x80.
    return withAlpha(color, alphaOf(color) == 0xFF ? alpha : alpha * alphaOf(color) >> 8);
}

uint32_t fifteenBitPixel(const uint8_t* bytes) {
    // The high byte comes first. The topmost bit of the word belongs to no channel and is dropped
    // by the masks.
    const uint32_t word = bytes[0] << 8 | bytes[1];
    const auto channel = [&](int shift) {
        const uint32_t value = word >> shift & 0x1F;
        // The upper bits are repeated in the lower ones so that the range is filled: 31 becomes
        // 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
        return value << 3 | value >> 2;
    };
    return makePixel(0xFF, channel(10), channel(5), channel(0));
}

// An index beyond the table takes its first entry.
Palette readPalette(Inflater* inflater, size_t size, bool hasAlpha) {
    Palette palette{};
    for (size_t index = 0; index < size; ++index) {
        // The last byte is set beforehand, so an entry of three bytes comes out opaque.
        uint8_t entry[4] = {0, 0, 0, 0xFF};
        inflater->read({entry, hasAlpha ? 4u : 3u});
        palette[index] = makePixel(ddColor_scale(makeColor(0xFF, entry[0], entry[1], entry[2]), entry[3]));
    }
    // The caller's size is 1 to 256, so the first entry has been read and the fill stays within
    // the table. Afterwards any byte of the stream is a valid index, and the pixel loop needs no
    // check.
    std::fill(palette.begin() + static_cast<ptrdiff_t>(size), palette.end(), palette[0]);
    return palette;
}

// The rows of the stream are padded to four bytes.
template <size_t kPixelBytes, class Convert>
void inflatePixels(Inflater* inflater, const ddImage* image, Convert convert) {
    // Five pixels of one byte take (5 + 3) / 4 * 4 = 8 bytes, and five of two bytes take 12.
    // Without the padding each row would start in the tail of the one before.
    std::vector<uint8_t> source((ddImage_getWidth(image) * kPixelBytes + 3) / 4 * 4);
    for (int y = 0; y < ddImage_getHeight(image) && !source.empty(); ++y) {
        const std::span<uint32_t> row = ddImage_getRow(image, y);
        // The smaller count leaves the padding out, and the division drops a pixel that was cut
        // short. Once the stream has ended, the rows that remain get no pixels and stay
        // transparent.
        const size_t supplied = std::min(row.size(), inflater->read(source).size() / kPixelBytes);
        for (size_t x = 0; x < supplied; ++x) row[x] = convert(&source[x * kPixelBytes]);
    }
}

// The plane is a zlib stream of its own with one byte a pixel, and unlike the lossless rows these
// are not padded. The colours were decoded as opaque, so they are cut to their alpha only here.
void applyAlphaPlane(std::span<const uint8_t> stream, const ddImage* image) {
    Inflater inflater(stream);
    std::vector<uint8_t> alphas(ddImage_getWidth(image));
    for (int y = 0; y < ddImage_getHeight(image); ++y) {
        const std::span<uint32_t> row = ddImage_getRow(image, y);
        const size_t supplied = inflater.read(alphas).size();
        for (size_t x = 0; x < row.size(); ++x) {
            const uint32_t pixel = row[x];
            // A pixel without an alpha gets 0, which cuts its colour to 0 as well.
            row[x] = makePixel(x < supplied ? alphas[x] : 0, pixel & 0xFF, pixel >> 8 & 0xFF, pixel >> 16 & 0xFF);
        }
    }
}

void defineBitmap(ddMovieClip* clip, _ddReader* reader, uint16_t id, ImagePtr image) {
    // The readers hand on a null image as it is; the id is then left undefined.
    if (image) defineCharacter(clip, reader, id, dd_newBitmapCharacter(std::move(image)));
}

}  // namespace

void readDefineBitsLossless(ddMovieClip* clip, _ddReader* reader, int version) {
    const uint16_t id = readUInt16(reader);
    const LosslessFormat format{readByte(reader)};
    const uint16_t width = readUInt16(reader);
    const uint16_t height = readUInt16(reader);
    // The stream of tags stores the size less one, so a byte of 255 means 256 entries, exactly
    // what a Palette holds.
    const size_t paletteSize = format == LosslessFormat::ColorMapped ? readByte(reader) + 1 : 0;
    if (!isIntact(reader)) return;
    const auto stream = readBlock_noAlloc(reader, restOfTag(reader));
    // The length passed is that of the compressed data, against which the claimed width and height
    // are tested before any pixel is allocated.
    ImagePtr image = newMovieImage(&reader->account, width, height, stream.size());
    if (!image) return;

    Inflater inflater(stream);
    const bool hasAlpha = version == 2;
    if (format == LosslessFormat::ColorMapped) {
        // The table stands ahead of the pixels in the same zlib stream, so it has to be read first
        // and through the same inflater.
        const Palette palette = readPalette(&inflater, paletteSize, hasAlpha);
        inflatePixels<1>(&inflater, image.get(), [&](const uint8_t* index) { return palette[*index]; });
    } else if (format == LosslessFormat::FifteenBits) {
        inflatePixels<2>(&inflater, image.get(), fifteenBitPixel);
    } else {
        inflatePixels<4>(&inflater, image.get(), [&](const uint8_t* bytes) {
            // The first of the four bytes is present in both versions, but counts as alpha only in
            // version 2.
            return makePixel(hasAlpha ? bytes[0] : 0xFF, bytes[1], bytes[2], bytes[3]);
        });
    }
    defineBitmap(clip, reader, id, std::move(image));
}

// The tables wait in the reader for the DefineBits tags that follow, and a later tag of this kind
// replaces them.
void readJpegTables(ddMovieClip*, _ddReader* reader) { reader->jpegTables = readBlock(reader, restOfTag(reader)); }

void readDefineBitsJpeg(ddMovieClip* clip, _ddReader* reader) {
    const uint16_t id = readUInt16(reader);
    // A failed decoding has consumed the bytes too, so the second attempt needs the place where
    // they began.
    const uint32_t start = ddReader_getOffset(reader);
    ImagePtr image = readJpegImage(reader, restOfTag(reader), reader->jpegTables);
    if (!image && !reader->jpegTables.empty()) {
        // Damaged tables must not cost the movie an image that has its own.
        ddReader_setOffset(reader, start);
        image = readJpegImage(reader, restOfTag(reader));
    }
    defineBitmap(clip, reader, id, std::move(image));
}

void readDefineBitsJpeg2(ddMovieClip* clip, _ddReader* reader) {
    const uint16_t id = readUInt16(reader);
    defineBitmap(clip, reader, id, readJpegImage(reader, restOfTag(reader)));
}

void readDefineBitsJpeg3(ddMovieClip* clip, _ddReader* reader) {
    const uint16_t id = readUInt16(reader);
    // The number ahead of the JPEG data is its length; whatever is left of the tag is the alpha
    // plane. The image must therefore be read first, and without one the plane is not looked at.
    ImagePtr image = readJpegImage(reader, readSInt32(reader));
    if (image) applyAlphaPlane(readBlock_noAlloc(reader, restOfTag(reader)), image.get());
    defineBitmap(clip, reader, id, std::move(image));
}
