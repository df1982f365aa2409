// The numbers and records of the movie format, for MovieBuilder and for tests that write a tag by hand. Lengths are
// pixels and colours 0xAARRGGBB. What cannot be written throws std::logic_error.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "graphics/cxform.h"
#include "player/reader/tag_codes.h"

namespace swf {

using Bytes = std::vector<uint8_t>;
using Id = uint16_t;

inline constexpr uint32_t kBlack = 0xFF000000;
inline constexpr uint32_t kWhite = 0xFFFFFFFF;
inline constexpr uint32_t kRed = 0xFFFF0000;
inline constexpr uint32_t kGreen = 0xFF00FF00;
inline constexpr uint32_t kBlue = 0xFF0000FF;

struct Box {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

/// x' = a x + b y + this->x, y' = c x + d y + this->y. It reads best as at(10, 20).rotated(45).scaled(2).
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double x = 0;
    double y = 0;

    /// Each acts on the thing placed, about its own origin, before the rest of the matrix does.
    Matrix scaled(double sx, double sy) const { return {a * sx, b * sy, c * sx, d * sy, x, y}; }
    Matrix scaled(double factor) const { return scaled(factor, factor); }
    /// Clockwise.
    Matrix rotated(double degrees) const;
};

inline Matrix at(double x, double y) { return {.x = x, .y = y}; }

/// Multiplies the alpha by a factor of 0 to 1.
_ddCXform faded(double alpha);
/// Paints everything in the colour's red, green and blue.
_ddCXform tinted(uint32_t color);

int32_t toTwips(double pixels);
/// The bits that the widest of these signed numbers takes.
int bitsFor(std::initializer_list<int32_t> values);

Bytes deflated(std::span<const uint8_t> bytes);

/// Whole bytes start on a fresh byte, as they do for the reader.
class Writer {
public:
    Writer& bits(uint32_t value, int count);
    /// The width of the values in `widthBits` bits, then each of them.
    Writer& sized(int widthBits, std::initializer_list<int32_t> values);
    Writer& align();

    Writer& u8(uint32_t value) { return align().bits(value, 8); }
    Writer& u16(uint32_t value) { return u8(value).u8(value >> 8); }
    Writer& u32(uint32_t value) { return u16(value).u16(value >> 16); }
    Writer& twips(double pixels) { return u16(toTwips(pixels)); }
    Writer& raw(const Bytes& bytes);
    /// With its 0 byte, or after a length byte.
    Writer& string(std::string_view text);
    Writer& countedString(std::string_view text);

    Writer& color(uint32_t color, bool withAlpha);
    Writer& rect(const Box& box);
    Writer& matrix(const Matrix& matrix);
    Writer& cxform(const _ddCXform& cxform, bool withAlpha);
    /// The header of a tag, short where that will do, and its body.
    Writer& tag(Tag code, const Bytes& body = {});

    uint32_t size() const { return static_cast<uint32_t>(bytes_.size()); }
    const Bytes& bytes() const { return bytes_; }
    operator Bytes() const { return bytes_; }

private:
    Bytes bytes_;
    int freeBits_ = 0;
};

struct JpegStyle {
    bool greyscale = false;
    bool progressive = false;
    /// When given, it receives the tables, and the image is written without them.
    Bytes* tables = nullptr;
};

/// At the best quality; the colours run row by row.
Bytes encodeJpeg(int width, int height, const std::vector<uint32_t>& colors, const JpegStyle& style = {});

}  // namespace swf
