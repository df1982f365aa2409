/*
 * Applies a 4 by 5 matrix to colours held as four floats. A single colour goes straight through,
 * while a span of premultiplied pixels is divided by alpha first and multiplied by the new alpha
 * afterwards. Rounding waits until the final packing, so the steps between lose little.
 */
#include "skia/sk_color_matrix_filter.h"

#include "skia/raster/pixels.h"
#include "skia/raster/rounding.h"

namespace {

using Channels = std::array<float, 4>;

inline Channels channelsOf(uint32_t word) {
    // Signed conversions are the ones that vectorise.
    const auto channel = [word](int shift) { return static_cast<float>(static_cast<int32_t>(word >> shift & 0xFF)); };
    return {channel(0), channel(8), channel(16), channel(24)};
}

inline uint32_t wordOf(const Channels& channels) {
    return packPixel(roundSmall(channels[0]), roundSmall(channels[1]), roundSmall(channels[2]),
                     roundSmall(channels[3]));
}

inline Channels withColorScaled(const Channels& channels, float factor) {
    return {channels[0] * factor, channels[1] * factor, channels[2] * factor, channels[3]};
}

inline Channels filtered(const SkColorMatrixFilter::Matrix& m, const Channels& in) {
    const auto row = [&](int i) {
        // The pin also turns NaN into 0, which keeps roundSmall within the range it needs.
        return pin(m[i] * in[0] + m[i + 1] * in[1] + m[i + 2] * in[2] + m[i + 3] * in[3] + m[i + 4], 0.0f, 255.0f);
    };
    return {row(0), row(5), row(10), row(15)};
}

}  // namespace

SkColor SkColorMatrixFilter::filterColor(SkColor color) const {
    return swapRedAndBlue(wordOf(filtered(matrix_, channelsOf(swapRedAndBlue(color)))));
}

void SkColorMatrixFilter::filterSpan(std::span<uint32_t> pixels) const {
    const Matrix matrix = matrix_;
    for (uint32_t& pixel : pixels) {
        const Channels in = channelsOf(pixel);
        // Alpha is raised to at least 1 to avoid dividing by zero. Red 64 at alpha 128 becomes
        // 127.5, and if the matrix changes nothing, the next line brings it back to 64.
        const Channels out = filtered(matrix, withColorScaled(in, 255 / pin(in[3], 1.0f, 255.0f)));
        pixel = wordOf(withColorScaled(out, out[3] * (1.0f / 255)));
    }
}
