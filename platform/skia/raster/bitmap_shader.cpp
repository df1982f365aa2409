#include "skia/raster/bitmap_shader.h"

#include "skia/raster/pixels.h"
#include "skia/raster/rounding.h"
#include "skia/raster/sampling.h"

namespace {

constexpr int kFractionBits = 24;
constexpr int64_t kOne = int64_t{1} << kFractionBits;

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
        position_ = (position_ % period_ + period_) % period_;
        step_ = (step_ % period_ + period_) % period_;
    }

    int index() const { return static_cast<int>(inside() >> kFractionBits); }
    int nextIndex() const { return index() < last_ ? index() + 1 : period_ != 0 ? 0 : last_; }
    /// The share of the next pixel, in 256ths.
    uint32_t weight() const { return inside() >> (kFractionBits - 8) & 0xFF; }

    void advance() {
        position_ += step_;
        if (position_ >= period_) position_ -= period_;
    }

    bool standsStill() const { return step_ == 0; }
    /// Whether the next `count` steps visit neighbouring pixels of the bitmap, one each.
    bool runsStraight(int count) const {
        return step_ == kOne && position_ >= 0 && (position_ >> kFractionBits) + count - 1 <= last_;
    }

private:
    int64_t inside() const { return period_ != 0 ? position_ : std::clamp<int64_t>(position_, 0, last_ * kOne); }

    int64_t step_;
    int64_t position_;
    int last_;
    /// 0 when clamping.
    int64_t period_;
};

template <class Stored>
void sampleNearest(const SkBitmap& bitmap, AxisWalk u, AxisWalk v, std::span<uint32_t> pixels) {
    for (uint32_t& pixel : pixels) {
        pixel = expandPixel(bitmap.row<Stored>(v.index())[u.index()]);
        u.advance();
        v.advance();
    }
}

template <class Stored>
void sampleBilinear(const SkBitmap& bitmap, AxisWalk u, AxisWalk v, std::span<uint32_t> pixels) {
    // Gathering first leaves the mixing to a loop over whole groups.
    constexpr size_t kBatch = 64;
    uint32_t corners[4][kBatch];
    uint32_t across[kBatch];
    uint32_t down[kBatch];
    for (size_t done = 0; done < pixels.size(); done += kBatch) {
        const int count = static_cast<int>(std::min(kBatch, pixels.size() - done));
        for (int i = 0; i < count; ++i, u.advance(), v.advance()) {
            const Stored* upper = bitmap.row<Stored>(v.index());
            const Stored* lower = bitmap.row<Stored>(v.nextIndex());
            corners[0][i] = expandPixel(upper[u.index()]);
            corners[1][i] = expandPixel(upper[u.nextIndex()]);
            corners[2][i] = expandPixel(lower[u.index()]);
            corners[3][i] = expandPixel(lower[u.nextIndex()]);
            across[i] = u.weight();
            down[i] = v.weight();
        }
        computePixels(&pixels[done], count, [&](auto at) {
            return mixPixels(mixPixels(at(corners[0]), at(corners[1]), at(across)),
                             mixPixels(at(corners[2]), at(corners[3]), at(across)), at(down));
        });
    }
}

}  // namespace

std::optional<SkColor> BitmapShader::asColor() const {
    if (bitmap_.readyToDraw()) return std::nullopt;
    return 0;
}

void BitmapShader::shadeSpan(const SkSampling& sampling, int x, int y, std::span<uint32_t> pixels) const {
    const int count = static_cast<int>(pixels.size());
    const AxisWalk u(sampling.u, sampling.bilinear, x, y, bitmap_.width(), tileX_);
    const AxisWalk v(sampling.v, sampling.bilinear, x, y, bitmap_.height(), tileY_);
    if (u.runsStraight(count) && v.standsStill() && (!sampling.bilinear || (u.weight() == 0 && v.weight() == 0))) {
        return readPixels(bitmap_, u.index(), v.index(), count, pixels.data());
    }
    withStoredType(bitmap_, [&]<class Stored>(Stored) {
        (sampling.bilinear ? sampleBilinear<Stored> : sampleNearest<Stored>)(bitmap_, u, v, pixels);
    });
}
