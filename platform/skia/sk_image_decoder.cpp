/*
 * Finds a decoder by comparing the first bytes with a table of signatures, lets it fill a local
 * bitmap, and premultiplies the pixels in place. The caller's bitmap is assigned after all of that
 * succeeded, so a failure leaves it untouched. A file is read whole into memory and then takes the
 * same path.
 */
#include "skia/sk_image_decoder.h"

#include <sys/stat.h>

#include <string_view>
#include <vector>

#include "skia/codecs/codecs.h"
#include "skia/raster/pixels.h"
#include "skia/support/held.h"

namespace {

struct Format {
    std::string_view signature;
    bool (*decode)(Bytes, SkBitmap&);
};

constexpr Format kFormats[] = {
    {"\x89PNG", decodePng}, {"\xFF\xD8", decodeJpeg}, {"GIF8", decodeGif}, {"BM", decodeBmp}, {"RIFF", decodeWebp},
};

/// Room for the largest image, stored without compression.
constexpr int64_t kMaxFileBytes = SkBitmap::kMaxBytes + (1 << 20);

}  // namespace

bool SkImageDecoder::DecodeMemory(std::span<const uint8_t> bytes, SkBitmap* bitmap) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto format =
        std::ranges::find_if(kFormats, [&](const Format& each) { return text.starts_with(each.signature); });
    SkBitmap image;
    if (format == std::end(kFormats) || !format->decode(bytes, image)) return false;

    auto* pixels = image.row<uint32_t>(0);
    // Treats the packed rows as one array. Alpha is made opaque before scaling so that it comes
    // out as the old alpha; otherwise it would be multiplied by itself, and half would become a
    // quarter.
    computePixels(pixels, image.width() * image.height(),
                  [pixels](auto at) { return scalePixel(at(pixels) | kOpaque << 24, at(pixels) >> 24); });
    *bitmap = image;
    return true;
}

bool SkImageDecoder::DecodeFile(const char* path, SkBitmap* bitmap) {
    // Asked before opening, since opening a pipe would wait.
    struct stat status {};
    if (!path || stat(path, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kMaxFileBytes) return false;
    const Held<std::FILE, std::fclose> file(std::fopen(path, "rbe"));
    if (!file || status.st_size == 0) return false;
    std::vector<uint8_t> bytes(status.st_size);
    // A file that shrank since stat gives a short read and fails.
    return std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() && DecodeMemory(bytes, bitmap);
}
