// The first frame of a GIF, on a transparent screen. Later frames are never read.
#include <gif_lib.h>

#include <array>
#include <vector>

#include "skia/codecs/codecs.h"
#include "skia/raster/pixels.h"
#include "skia/support/held.h"

namespace {

void closeGif(GifFileType* gif) { DGifCloseFile(gif, nullptr); }

// UserData points at the caller's span, which shrinks with each read. At the end of the data it
// gives fewer bytes than asked, which giflib takes as a failed read.
int supply(GifFileType* gif, GifByteType* buffer, int wanted) {
    Bytes& rest = *static_cast<Bytes*>(gif->UserData);
    const size_t count = std::min<size_t>(wanted, rest.size());
    std::copy_n(rest.begin(), count, buffer);
    rest = rest.subspan(count);
    return static_cast<int>(count);
}

/// Reads an extension; the one that controls the frame names its transparent index.
bool readExtension(GifFileType* gif, int& transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
    GraphicsControlBlock control;
    if (code == GRAPHICS_EXT_FUNC_CODE && block && DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
        transparent = control.TransparentColor;
    }
    // The remaining blocks must be read up to the null one, or the next record would start in the
    // middle of this extension.
    while (block) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    }
    return true;
}

bool readFrame(GifFileType* gif, int transparent, SkBitmap& image) {
    if (DGifGetImageDesc(gif) != GIF_OK) return false;
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* colors = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    // Some writers declare a screen that is too small for the frame.
    if (!colors || frame.Width <= 0 || frame.Height <= 0 ||
        !allocateImage(image, std::max(gif->SWidth, frame.Left + frame.Width),
                       std::max(gif->SHeight, frame.Top + frame.Height))) {
        return false;
    }

    // Entries left at 0 are transparent: the transparent index and those beyond the colour table.
    // With 256 entries, a byte read from the file cannot index outside.
    std::array<uint32_t, 256> palette{};
    for (int i = 0; i < std::min<int>(colors->ColorCount, palette.size()); ++i) {
        const GifColorType& color = colors->Colors[i];
        if (i != transparent) palette[i] = packPixel(color.Red, color.Green, color.Blue, kOpaque);
    }

    std::vector<GifPixelType> line(frame.Width);
    const auto readRows = [&](int first, int step) {
        for (int y = first; y < frame.Height; y += step) {
            if (DGifGetLine(gif, line.data(), frame.Width) != GIF_OK) return false;
            std::ranges::transform(line, image.row<uint32_t>(frame.Top + y) + frame.Left,
                                   [&](GifPixelType index) { return palette[index]; });
        }
        return true;
    };
    // Interlaced rows come in four passes; for 10 rows the order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    // A failed pass stops the rest.
    return frame.Interlace ? readRows(0, 8) && readRows(4, 8) && readRows(2, 4) && readRows(1, 2) : readRows(0, 1);
}

}  // namespace

bool decodeGif(Bytes bytes, SkBitmap& image) {
    int error = 0;
    // giflib keeps the address of the parameter itself, so bytes must outlive gif, as it does
    // here.
    const Held<GifFileType, closeGif> gif(DGifOpen(&bytes, supply, &error));
    if (!gif) return false;
    int transparent = NO_TRANSPARENT_COLOR;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    // A frame's control extension comes before it, so transparent is already set when the frame is
    // reached. The end record, or an extension that cannot be read, ends the search without an
    // image.
    while (DGifGetRecordType(gif.get(), &record) == GIF_OK) {
        if (record == IMAGE_DESC_RECORD_TYPE) return readFrame(gif.get(), transparent, image);
        if (record != EXTENSION_RECORD_TYPE || !readExtension(gif.get(), transparent)) break;
    }
    return false;
}
