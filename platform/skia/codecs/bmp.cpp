// BMP files: paletted (plain or run-length coded) and direct colour of 16, 24 or 32 bits.
#include <array>
#include <optional>

#include "skia/codecs/codecs.h"
#include "skia/raster/pixels.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
/// From this size, a header has a mask for alpha.
constexpr uint32_t kAlphaHeaderSize = 56;

// A file's number is cast to this type before it is checked, which the fixed underlying type
// allows for values outside the list; isKnown then refuses them.
enum class Compression : uint32_t { kNone = 0, kRuns8 = 1, kRuns4 = 2, kMasks = 3 };

/// Little-endian; what lies beyond the end reads as 0.
uint32_t numberAt(Bytes bytes, size_t offset, size_t size) {
    uint32_t value = 0;
    for (size_t i = 0; i < size && offset + i < bytes.size(); ++i) value |= uint32_t{bytes[offset + i]} << 8 * i;
    return value;
}

struct Layout {
    int64_t width = 0;
    int64_t height = 0;
    bool topDown = false;
    uint32_t depth = 0;
    Compression compression = Compression::kNone;
    /// Red, green, blue, alpha.
    std::array<uint32_t, 4> masks{};
    std::array<uint32_t, 256> palette{};
    Bytes data;

    bool hasRuns() const { return compression == Compression::kRuns8 || compression == Compression::kRuns4; }
    // Rows are padded to whole groups of four bytes: 3 pixels of 24 bits take (72 + 31) / 32 * 4 =
    // 12 bytes.
    uint64_t rowSize() const { return (width * depth + 31) / 32 * 4; }
    // Stored rows run from the bottom up unless topDown is set; with 10 rows, stored row 0 is then
    // row 9 of the bitmap.
    uint32_t* row(const SkBitmap& image, int stored) const {
        return image.row<uint32_t>(topDown ? stored : image.height() - 1 - stored);
    }

    // Also turns away a header whose size readLayout does not recognise: its depth is still 0,
    // which is no power of two.
    bool isKnown() const {
        switch (compression) {
            case Compression::kNone: return depth == 24 || (std::has_single_bit(depth) && depth <= 32);
            case Compression::kRuns8: return depth == 8;
            case Compression::kRuns4: return depth == 4;
            case Compression::kMasks: return depth == 16 || depth == 32;
        }
        return false;
    }
};

// The header given here reaches up to the pixel data, so it includes masks or a palette that
// follow the header proper. Palette entries beyond it read as 0 and become opaque black, which
// gives each of the 256 indices a colour.
void readColors(Bytes header, uint32_t headerSize, Layout& layout) {
    if (layout.compression == Compression::kMasks) {
        const size_t count = headerSize >= kAlphaHeaderSize ? 4 : 3;
        for (size_t i = 0; i < count; ++i) layout.masks[i] = numberAt(header, kInfoHeaderSize + 4 * i, 4);
    } else if (layout.depth == 16) {
        layout.masks = {0x7C00, 0x03E0, 0x001F, 0};
    } else if (layout.depth > 16) {
        layout.masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
    } else {
        const size_t entrySize = headerSize == kCoreHeaderSize ? 3 : 4;
        for (size_t i = 0; i < layout.palette.size(); ++i) {
            layout.palette[i] = swapRedAndBlue(numberAt(header, headerSize + i * entrySize, 3)) | kOpaque << 24;
        }
    }
}

std::optional<Layout> readLayout(Bytes bytes) {
    const uint32_t dataOffset = numberAt(bytes, 10, 4);
    const uint32_t headerSize = numberAt(bytes, kFileHeaderSize, 4);
    // The sum is taken in 64 bits, because a large header size would wrap around in 32 and pass.
    // The check also keeps dataOffset from being below kFileHeaderSize, on which the subtraction
    // below relies.
    if (dataOffset > bytes.size() || dataOffset < uint64_t{headerSize} + kFileHeaderSize) return std::nullopt;
    const Bytes header = bytes.subspan(kFileHeaderSize, dataOffset - kFileHeaderSize);

    Layout layout;
    layout.data = bytes.subspan(dataOffset);
    if (headerSize == kCoreHeaderSize) {
        layout.width = numberAt(header, 4, 2);
        layout.height = numberAt(header, 6, 2);
        layout.depth = numberAt(header, 10, 2);
    } else if (headerSize >= kInfoHeaderSize) {
        const int64_t height = static_cast<int32_t>(numberAt(header, 8, 4));
        layout.width = numberAt(header, 4, 4);
        layout.height = height < 0 ? -height : height;
        layout.topDown = height < 0;
        layout.depth = numberAt(header, 14, 2);
        layout.compression = Compression{numberAt(header, 16, 4)};
    }
    if (!layout.isKnown()) return std::nullopt;
    readColors(header, headerSize, layout);
    return layout;
}

// A five-bit mask of 0x7C00 gives shift 10 and top 31, so a field of 16 becomes (16 * 255 + 15) /
// 31 = 132, and 31 becomes 255. A ten-bit field loses its two lowest bits.
uint32_t channelOf(uint32_t value, uint32_t mask, uint32_t absent) {
    if (mask == 0) return absent;
    // The top eight bits of the field, spread over 0..255.
    const int shift = std::max(std::countr_zero(mask), 24 - std::countl_zero(mask));
    const uint32_t top = mask >> shift;
    const uint32_t field = (value & mask) >> shift;
    return top == 255 ? field : (field * 255 + top / 2) / top;
}

/// Pixel x of a row of indices, which fill each byte from its top.
uint32_t indexAt(Bytes row, size_t x, uint32_t depth) {
    return row[x * depth / 8] >> (8 - depth - x * depth % 8) & ((1u << depth) - 1);
}

// Relies on decodeBmp having checked that the data holds a full row for each line of the image;
// indexAt does no bounds check of its own.
void readRows(const Layout& layout, const SkBitmap& image) {
    const auto& [red, green, blue, alpha] = layout.masks;
    const size_t pixelSize = layout.depth / 8;
    for (int y = 0; y < image.height(); ++y) {
        const Bytes stored = layout.data.subspan(y * layout.rowSize());
        uint32_t* row = layout.row(image, y);
        for (int x = 0; x < image.width(); ++x) {
            if (layout.depth <= 8) {
                row[x] = layout.palette[indexAt(stored, x, layout.depth)];
                continue;
            }
            const uint32_t value = numberAt(stored, x * pixelSize, pixelSize);
            row[x] = packPixel(channelOf(value, red, 0), channelOf(value, green, 0), channelOf(value, blue, 0),
                               channelOf(value, alpha, kOpaque));
        }
    }
}

/// Pixels that the runs pass over stay transparent.
bool readRuns(const Layout& layout, const SkBitmap& image) {
    enum Escape : uint8_t { kEndOfRow, kEndOfImage, kSkip };
    Bytes rest = layout.data;
    int x = 0;
    int y = 0;
    const auto put = [&](uint32_t index) {
        if (x < image.width()) layout.row(image, y)[x++] = layout.palette[index];
    };
    while (y < image.height()) {
        if (rest.size() < 2) return false;
        const size_t count = rest[0];
        const size_t value = rest[1];
        size_t extra = 0;
        if (count != 0) {
            // The byte's indices repeat in turn: with 4 bits, count 3 and byte 0x12 give 1, 2, 1.
            for (size_t i = 0; i < count; ++i) put(indexAt(rest.subspan(1), i % (8 / layout.depth), layout.depth));
        } else if (value == kEndOfImage) {
            break;
        } else if (value == kEndOfRow) {
            x = 0;
            ++y;
        } else {
            // Literal indices are padded to an even number of bytes: 5 pixels of 4 bits take (20 +
            // 15) / 16 * 2 = 4.
            extra = value == kSkip ? 2 : (value * layout.depth + 15) / 16 * 2;
            if (rest.size() < 2 + extra) return false;
            if (value == kSkip) {
                // x may stop at the width, where put draws nothing until the row changes; y may
                // pass the last row, which ends the loop.
                x = std::min(x + rest[2], image.width());
                y += rest[3];
            } else {
                for (size_t i = 0; i < value; ++i) put(indexAt(rest.subspan(2), i, layout.depth));
            }
        }
        rest = rest.subspan(2 + extra);
    }
    return true;
}

}  // namespace

bool decodeBmp(Bytes bytes, SkBitmap& image) {
    const std::optional<Layout> layout = readLayout(bytes);
    if (!layout || layout->height == 0) return false;
    // Dividing avoids a product that could overflow: rows of 12 bytes and a height of 10 need 120
    // bytes, and 119 / 10 = 11 is refused. Run-coded data has no fixed size, so readRuns checks
    // its length as it goes.
    if (!layout->hasRuns() && layout->rowSize() > layout->data.size() / static_cast<uint64_t>(layout->height))
        return false;
    if (!allocateImage(image, layout->width, layout->height)) return false;
    if (layout->hasRuns()) return readRuns(*layout, image);
    readRows(*layout, image);
    return true;
}
