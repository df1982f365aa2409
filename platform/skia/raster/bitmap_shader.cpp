/*
 * Fills spans of pixels from a bitmap by walking it along two axes in fixed point. shadeSpan sets
 * up one AxisWalk for the columns and one for the rows; an unscaled, aligned span is copied as it
 * is, and others go to sampleNearest or sampleBilinear, compiled for the stored pixel type. The
 * samplers take the walks by value, so a walk can be inspected first, and shading leaves no state
 * behind in the shader.
 */
#include "skia/raster/bitmap_shader.h"

#include "skia/raster/pixels.h"
#include "skia/raster/rounding.h"
#include "skia/raster/sampling.h"

namespace {

constexpr int kFractionBits = 24;
constexpr int64_t kOne = int64_t{1} << kFractionBits;

// Rounds to the nearest step. The limit keeps the product within 64 bits: a position of 2^36
// becomes 2^60.
int64_t toFixed(double value, double limit) {
    return static_cast<int64_t>(std::floor(pin(value, -limit, limit) * kOne + 0.5));
}

/// Walks one axis of the bitmap along a span. Positions are integers, so stepping to a pixel and starting at it agree.
class AxisWalk {
public:
    AxisWalk(const SkSampling::Axis& axis, bool bilinear, int x, int y, int size, SkShader::TileMode mode)
        : step_(toFixed(axis.perX, 0x1p20)),
          // Bilinear weights count from the centres of the bitmap's pixels.
          position_(toFixed(axis.atRow(y) - (bilinear ? 0.5 : 0), 0x1p36) + step_ * x),
          last_(size - 1),
          period_(mode == SkShader::TileMode::kRepeat ? size * kOne : 0) {
        if (period_ == 0) return;
        // The second remainder lifts negative values: for a period of 4 pixels, -1 becomes 3. The
        // step is treated alike, so a walk backwards by 1 goes forwards by 3, and take needs at
        // most one subtraction.
        position_ = (position_ % period_ + period_) % period_;
        step_ = (step_ % period_ + period_) % period_;
    }

    struct Sample {
        int index;
        int nextIndex;
        /// The share of the next pixel, in 256ths.
        uint32_t weight;
    };

    // At the last pixel the neighbour is the first one when repeating and the pixel itself when
    // clamping, so that nextIndex stays within the bitmap.
    Sample peek() const {
        Sample sample = sampleAt(period_ != 0 ? position_ : std::clamp<int64_t>(position_, 0, last_ * kOne));
        if (sample.index == last_) sample.nextIndex = period_ != 0 ? 0 : last_;
        return sample;
    }

    Sample take() {
        const Sample sample = peek();
        position_ += step_;
        // Changes nothing when clamping, where the period is 0.
        if (position_ >= period_) position_ -= period_;
        return sample;
    }

    /// Whether `count` steps keep clear of the bitmap's border, so that takeInside does what take does.
    bool staysInside(int count) const {
        // The walk is linear, so checking its two ends is enough. The upper bound excludes the
        // last pixel, because nextIndex is read as well.
        const int64_t end = position_ + step_ * count;
        return std::min(position_, end) >= 0 && std::max(position_, end) < last_ * kOne;
    }
    Sample takeInside() { return sampleAt(std::exchange(position_, position_ + step_)); }

    bool standsStill() const { return step_ == 0; }
    /// Whether the next `count` steps visit neighbouring pixels of the bitmap, one each.
    bool runsStraight(int count) const {
        return step_ == kOne && position_ >= 0 && (position_ >> kFractionBits) + count - 1 <= last_;
    }

private:
    // Position 2.75 gives index 2, nextIndex 3 and weight 192.
    static Sample sampleAt(int64_t position) {
        const auto index = static_cast<int>(position >> kFractionBits);
        return {index, index + 1, static_cast<uint32_t>(position >> (kFractionBits - 8) & 0xFF)};
    }

    int64_t step_;
    int64_t position_;
    int last_;
    /// 0 when clamping.
    int64_t period_;
};

template <class Stored>
void sampleNearest(const SkBitmap& bitmap, AxisWalk u, AxisWalk v, std::span<uint32_t> pixels) {
    for (uint32_t& pixel : pixels) pixel = expandPixel(bitmap.row<Stored>(v.take().index)[u.take().index]);
}

template <class Stored>
void sampleBilinear(const SkBitmap& bitmap, AxisWalk u, AxisWalk v, std::span<uint32_t> pixels) {
    // Gathering first leaves the mixing to a loop over whole groups.
    constexpr size_t kBatch = 64;
    uint32_t corners[4][kBatch];
    uint32_t across[kBatch];
    uint32_t down[kBatch];
    const auto gather = [&](int i, AxisWalk::Sample column, AxisWalk::Sample row) {
        const Stored* upper = bitmap.row<Stored>(row.index);
        const Stored* lower = bitmap.row<Stored>(row.nextIndex);
        corners[0][i] = expandPixel(upper[column.index]);
        corners[1][i] = expandPixel(upper[column.nextIndex]);
        corners[2][i] = expandPixel(lower[column.index]);
        corners[3][i] = expandPixel(lower[column.nextIndex]);
        across[i] = column.weight;
        down[i] = row.weight;
    };
    // The kind of walk is chosen for a batch at a time, so a span that meets the border pays for
    // the general one just there.
    for (size_t done = 0; done < pixels.size(); done += kBatch) {
        const int count = static_cast<int>(std::min(kBatch, pixels.size() - done));
        if (u.staysInside(count) && v.standsStill()) {
            const AxisWalk::Sample row = v.peek();
            for (int i = 0; i < count; ++i) gather(i, u.takeInside(), row);
        } else if (u.staysInside(count) && v.staysInside(count)) {
            for (int i = 0; i < count; ++i) gather(i, u.takeInside(), v.takeInside());
        } else {
            for (int i = 0; i < count; ++i) gather(i, u.take(), v.take());
        }
        computePixels(&pixels[done], count, [&](auto at) {
            return mixPixels(mixPixels(at(corners[0]), at(corners[1]), at(across)),
                             mixPixels(at(corners[2]), at(corners[3]), at(across)), at(down));
        });
    }
}

}  // namespace

// A bitmap with nothing to draw counts as one transparent colour, which spares the caller from
// asking for spans.
std::optional<SkColor> BitmapShader::asColor() const {
    if (bitmap_.readyToDraw()) return std::nullopt;
    return 0;
}

void BitmapShader::shadeSpan(const SkSampling& sampling, int x, int y, std::span<uint32_t> pixels) const {
    const int count = static_cast<int>(pixels.size());
    const AxisWalk u(sampling.u, sampling.bilinear, x, y, bitmap_.width(), tileX_);
    const AxisWalk v(sampling.v, sampling.bilinear, x, y, bitmap_.height(), tileY_);
    // With bilinear filtering, a copy is right just when both weights are 0; otherwise neighbours
    // would have to be mixed in.
    if (u.runsStraight(count) && v.standsStill() &&
        (!sampling.bilinear || (u.peek().weight == 0 && v.peek().weight == 0))) {
        return readPixels(bitmap_, u.peek().index, v.peek().index, count, pixels.data());
    }
    withStoredType(bitmap_, [&]<class Stored>(Stored) {
        (sampling.bilinear ? sampleBilinear<Stored> : sampleNearest<Stored>)(bitmap_, u, v, pixels);
    });
}
