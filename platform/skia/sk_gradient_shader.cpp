/*
 * Gradients are computed once into a table of 256 pixels, and shading a row only finds a position
 * for each pixel and looks it up. The linear and radial shaders differ just in how they get that
 * position from the sampling. Row constants are worked out in double and narrowed to float for the
 * loop. The factories turn away input that would divide by zero or leave the table without a
 * colour.
 */
#include "skia/sk_gradient_shader.h"

#include <array>

#include "skia/raster/pixels.h"
#include "skia/raster/rounding.h"
#include "skia/raster/sampling.h"

namespace {

/// The pixels of a gradient from position 0 to position 1.
class Ramp {
public:
    // Needs at least one colour and one position, which the factories check. Surplus colours or
    // positions are ignored.
    Ramp(std::span<const SkColor> colors, std::span<const float> positions, SkShader::TileMode mode) : mode_(mode) {
        const size_t stops = std::min(colors.size(), positions.size());
        int from = stepAt(positions[0]);
        std::fill_n(table_.begin(), from + 1, pixelOfColor(colors[0]));
        for (size_t stop = 1; stop < stops; ++stop) {
            // A position that runs backward is raised to the one before it. Two stops on the same
            // step make a hard edge: the loop does not run, and the next stretch starts from the
            // later colour.
            const int to = std::max(from, stepAt(positions[stop]));
            for (int step = from + 1; step <= to; ++step) {
                // Colours are mixed before they become pixels. The loop runs only when to is above
                // from, so the divisor in between is at least 1.
                table_[step] = pixelOfColor(between(colors[stop - 1], colors[stop], step - from, to - from));
            }
            from = to;
        }
        // The last entry takes the last colour even when from is already 255, so of several stops
        // at position 1 the final one wins there.
        std::fill(table_.begin() + std::min(from + 1, kLast), table_.end(), pixelOfColor(colors[stops - 1]));
    }

    /// `positionAt` takes the x of a pixel.
    template <class Position>
    void shade(int x, std::span<uint32_t> pixels, Position positionAt) const {
        // Steps are found in a loop of their own, which vectorises; the look-ups do not.
        const int count = static_cast<int>(pixels.size());
        if (mode_ == SkShader::TileMode::kClamp) {
            // The output span holds the step numbers for now; the last loop replaces each with its
            // table entry.
            for (int i = 0; i < count; ++i) pixels[i] = stepAt(positionAt(static_cast<float>(x + i)));
        } else {
            for (int i = 0; i < count; ++i) {
                const float position = positionAt(static_cast<float>(x + i));
                // Keeps the fraction, so the ramp repeats: 1.25 becomes 0.25 and -0.25 becomes
                // 0.75. A position of exactly 1 starts again at the first colour.
                pixels[i] = stepAt(position - std::floor(position));
            }
        }
        for (uint32_t& pixel : pixels) pixel = table_[pixel];
    }

private:
    static constexpr int kLast = 255;

    // The pin keeps the table index within 0..255, and NaN gives 0. Position 0.5 is 127.5 and
    // rounds to step 128.
    static int32_t stepAt(float position) { return roundSmall(pin(position, 0.0f, 1.0f) * kLast); }

    static SkColor between(SkColor a, SkColor b, uint32_t part, uint32_t whole) {
        SkColor color = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            // Adding whole / 2 rounds to nearest: halfway from 0 to 255 is (255 + 1) / 2 = 128.
            // Two channels of 255 give 255 again, so nothing spills into the next channel.
            color |= ((a >> shift & 0xFF) * (whole - part) + (b >> shift & 0xFF) * part + whole / 2) / whole << shift;
        }
        return color;
    }

    std::array<uint32_t, kLast + 1> table_;
    SkShader::TileMode mode_;
};

/// A quantity that changes evenly along a row.
struct Slope {
    Slope(double atZero, double perX) : atZero(static_cast<float>(atZero)), perX(static_cast<float>(perX)) {}
    float operator()(float x) const { return atZero + perX * x; }

    float atZero;
    float perX;
};

class LinearGradient final : public SkShader {
public:
    LinearGradient(SkPoint start, SkPoint end, const Ramp& ramp) : start_(start), ramp_(ramp) {
        const double du = double{end.x} - start.x;
        const double dv = double{end.y} - start.y;
        // Dividing by the squared length makes the dot product with (perU_, perV_) run from 0 at
        // the start to 1 at the end. From (0, 0) to (100, 0) perU_ is 0.01, so a pixel centre at
        // 25.5 has position 0.255. Equal points would give 0 / 0.
        perU_ = du / (du * du + dv * dv);
        perV_ = dv / (du * du + dv * dv);
    }

    void shadeSpan(const SkSampling& sampling, int x, int y, std::span<uint32_t> pixels) const override {
        // The start is subtracted in double, before Slope narrows to float, so a gradient far from
        // the origin keeps its precision.
        const Slope position((sampling.u.atRow(y) - start_.x) * perU_ + (sampling.v.atRow(y) - start_.y) * perV_,
                             sampling.u.perX * perU_ + sampling.v.perX * perV_);
        ramp_.shade(x, pixels, position);
    }

private:
    SkPoint start_;
    double perU_;
    double perV_;
    Ramp ramp_;
};

class RadialGradient final : public SkShader {
public:
    RadialGradient(SkPoint center, float radius, const Ramp& ramp)
        : center_(center), perUnit_(1.0 / radius), ramp_(ramp) {}

    void shadeSpan(const SkSampling& sampling, int x, int y, std::span<uint32_t> pixels) const override {
        const Slope u((sampling.u.atRow(y) - center_.x) * perUnit_, sampling.u.perX * perUnit_);
        const Slope v((sampling.v.atRow(y) - center_.y) * perUnit_, sampling.v.perX * perUnit_);
        // Distance from the centre in radii: an offset of (30, 40) at radius 50 is (0.6, 0.8),
        // whose length is 1, the end of the ramp.
        ramp_.shade(x, pixels, [u, v](float at) { return std::sqrt(u(at) * u(at) + v(at) * v(at)); });
    }

private:
    SkPoint center_;
    double perUnit_;
    Ramp ramp_;
};

}  // namespace

std::shared_ptr<SkShader> SkGradientShader::CreateLinear(SkPoint start, SkPoint end, std::span<const SkColor> colors,
                                                         std::span<const float> positions, SkShader::TileMode mode) {
    if (colors.empty() || positions.empty() || start == end) return std::make_shared<SkColorShader>(0);
    return std::make_shared<LinearGradient>(start, end, Ramp(colors, positions, mode));
}

std::shared_ptr<SkShader> SkGradientShader::CreateRadial(SkPoint center, float radius, std::span<const SkColor> colors,
                                                         std::span<const float> positions, SkShader::TileMode mode) {
    // Written as a negation so that a NaN radius is turned away along with zero and negative ones.
    if (colors.empty() || positions.empty() || !(radius > 0)) return std::make_shared<SkColorShader>(0);
    return std::make_shared<RadialGradient>(center, radius, Ramp(colors, positions, mode));
}
