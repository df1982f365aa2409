/*
 * Turns lengths, factors, colours and byte blocks into the packed fields of a movie, and images
 * into JPEG data. What a Writer stores goes through bits(), which fills the last byte from its top
 * end, or raw(), which appends whole bytes. Both share the count of free bits in that last byte,
 * and the order of calls is the order in the file. sized() measures signed values with bitsFor()
 * before it writes them.
 */
#include "support/movie_writer.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "foundation/holders.h"
#include "graphics/fixed.h"

// Needs FILE and size_t declared first.
#include <jpeglib.h>

namespace swf {

namespace {

int32_t toFactor(double value) { return nearest(value * 65536); }

template <class Write>
Bytes captureJpeg(jpeg_compress_struct* info, Write write) {
    unsigned char* data = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(info, &data, &size);
    write();
    // The library may replace the buffer while it writes and stores the final address at the end,
    // so ownership is taken only after write(). The bytes are copied into the result before the
    // buffer is freed.
    const Owned<unsigned char, freeMemory> owner(data);
    return {data, data + size};
}

}  // namespace

Matrix Matrix::rotated(double degrees) const {
    const double cosine = std::cos(degrees * std::numbers::pi / 180);
    const double sine = std::sin(degrees * std::numbers::pi / 180);
    return {a * cosine + b * sine, b * cosine - a * sine, c * cosine + d * sine, d * cosine - c * sine, x, y};
}

_ddCXform faded(double alpha) { return {.aMult = static_cast<int16_t>(nearest(alpha * _ddCXform::kOne))}; }

_ddCXform tinted(uint32_t color) {
    return dd_makeCXform(0, 0, 0, _ddCXform::kOne, redOf(color), greenOf(color), blueOf(color), 0);
}

int32_t toTwips(double pixels) { return nearest(pixels * kTwipsPerPixel); }

int bitsFor(std::initializer_list<int32_t> values) {
    int bits = 0;
    for (const int32_t value : values) {
        // A positive number needs its digits and a sign bit: 5 has 29 leading zeros, so 33 - 29 =
        // 4 bits. A negative one is inverted first, so -8 counts as 7 and also takes 4. Zeros take
        // none.
        if (value != 0) bits = std::max(bits, 33 - std::countl_zero<uint32_t>(value < 0 ? ~value : value));
    }
    return bits;
}

Bytes deflated(std::span<const uint8_t> bytes) {
    uLongf size = compressBound(bytes.size());
    Bytes stream(size);
    if (compress(stream.data(), &size, bytes.data(), bytes.size()) != Z_OK) throw std::logic_error("cannot deflate");
    stream.resize(size);
    return stream;
}

Writer& Writer::bits(uint32_t value, int count) {
    while (count > 0) {
        if (freeBits_ == 0) {
            bytes_.push_back(0);
            freeBits_ = 8;
        }
        const int taken = std::min(count, freeBits_);
        count -= taken;
        freeBits_ -= taken;
        // The highest remaining bits go out first, and the mask drops what lies above `count`, so
        // negative numbers can be passed as they are. After bits(5, 3) a new byte is 0xA0 with 5
        // bits free.
        bytes_.back() |= (value >> count & ((1u << taken) - 1)) << freeBits_;
    }
    return *this;
}

Writer& Writer::sized(int widthBits, std::initializer_list<int32_t> values) {
    const int width = bitsFor(values);
    if (width >> widthBits != 0) throw std::logic_error("a number is too large for its field");
    bits(width, widthBits);
    for (const int32_t value : values) bits(value, width);
    return *this;
}

Writer& Writer::align() {
    freeBits_ = 0;
    return *this;
}

Writer& Writer::raw(const Bytes& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    // Ends the partly filled byte. Otherwise the next bits() would be merged into the last byte of
    // the block.
    return align();
}

Writer& Writer::string(std::string_view text) { return raw({text.begin(), text.end()}).u8(0); }

Writer& Writer::countedString(std::string_view text) {
    return u8(static_cast<uint32_t>(text.size())).raw({text.begin(), text.end()});
}

Writer& Writer::color(uint32_t color, bool withAlpha) {
    u8(redOf(color)).u8(greenOf(color)).u8(blueOf(color));
    return withAlpha ? u8(alphaOf(color)) : *this;
}

Writer& Writer::rect(const Box& box) {
    return align().sized(5, {toTwips(box.x), toTwips(box.x + box.width), toTwips(box.y), toTwips(box.y + box.height)});
}

Writer& Writer::matrix(const Matrix& m) {
    // A pair at its default is left out behind a 0 flag, so the identity takes 1 + 1 + 5 = 7 bits,
    // one byte.
    const bool scales = m.a != 1 || m.d != 1;
    const bool skews = m.b != 0 || m.c != 0;
    align().bits(scales, 1);
    if (scales) sized(5, {toFactor(m.a), toFactor(m.d)});
    bits(skews, 1);
    if (skews) sized(5, {toFactor(m.c), toFactor(m.b)});
    return sized(5, {toTwips(m.x), toTwips(m.y)});
}

Writer& Writer::cxform(const _ddCXform& cx, bool withAlpha) {
    align().bits(0b11, 2);
    if (!withAlpha) return sized(4, {cx.rMult, cx.gMult, cx.bMult, cx.rAdd, cx.gAdd, cx.bAdd});
    return sized(4, {cx.rMult, cx.gMult, cx.bMult, cx.aMult, cx.rAdd, cx.gAdd, cx.bAdd, cx.aAdd});
}

Writer& Writer::tag(Tag code, const Bytes& body) {
    const auto length = static_cast<uint32_t>(body.size());
    u16(static_cast<uint32_t>(code) << kShortLengthBits | std::min<uint32_t>(length, kLongLengthMark));
    if (length >= kLongLengthMark) u32(length);
    return raw(body);
}

Bytes encodeJpeg(int width, int height, const std::vector<uint32_t>& colors, const JpegStyle& style) {
    if (width <= 0 || height <= 0 || std::ssize(colors) != width * height) throw std::logic_error("bad image size");
    Writer rgb;
    for (const uint32_t color : colors) rgb.color(color, false);
    Bytes samples = rgb;

    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space and would undo an output colour space set
    // earlier, and the progressive scans depend on the output one, so these calls keep this order.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    if (style.greyscale) jpeg_set_colorspace(&info, JCS_GRAYSCALE);
    if (style.progressive) jpeg_simple_progression(&info);
    // Writing the tables marks them as sent. FALSE at the start below keeps those marks, so the
    // image leaves the tables out.
    if (style.tables) *style.tables = captureJpeg(&info, [&] { jpeg_write_tables(&info); });
    Bytes jpeg = captureJpeg(&info, [&] {
        jpeg_start_compress(&info, style.tables ? FALSE : TRUE);
        for (int y = 0; y < height; ++y) {
            JSAMPROW row = &samples[y * width * 3];
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
    });
    jpeg_destroy_compress(&info);
    return jpeg;
}

}  // namespace swf
