#include <gtest/gtest.h>

#include <optional>
#include <span>

#include "foundation/numeric.h"
#include "graphics/color.h"
#include "graphics/fill.h"
#include "player/characters/morph_shape.h"
#include "player/display/draw_morph.h"
#include "support/stage.h"

using namespace swf;

namespace {

/// A square with a linear gradient from its left side to its right, or across a span of its own.
struct GradientSquare {
    Box box;
    std::vector<Stop> stops;
    /// Where the gradient runs from left to right, when not across the square.
    std::optional<Box> span = {};
    /// Whether the file can give that span only to the nearest twip, a little apart from where it should lie.
    bool spanRounded = false;

    Shape shape() const { return Shape().fill(Fill::linear(stops, span.value_or(box))).rect(box); }
};

/// The matrix of a gradient from left to right as the engine holds it, in so far as its colours depend on it: the
/// factor that maps the gradient's square onto its span, in 1/1024, and the x of the span's centre, in 1/1024 pixel.
struct HeldSpan {
    int64_t factor = 0;
    int64_t x = 0;

    bool operator==(const HeldSpan&) const = default;
};

constexpr double kGradientRadius = double{kGradientRadiusTwips} / kTwipsPerPixel;

/// As the file gives it: the factor in 1/65536, read to the nearest 1/1024, and the centre in twips.
HeldSpan heldSpan(const Box& span) {
    const double half = span.width / 2;
    const int64_t twips = toTwips(span.x + half);
    return {nearest(nearest(half / kGradientRadius * 65536) / 64.0), twips * kFixedOne / kTwipsPerPixel};
}

/// What a morph between the two shows at a ratio, worked out by hand: points by weights out of 1024, the terms of the
/// gradient's matrix as the engine holds them by shares of 65536 and rounded down, and colours and ratios of stops as
/// whole bytes, each stop with the stop of the same place.
GradientSquare between(const GradientSquare& start, const GradientSquare& end, int ratio) {
    const int startWeight = (65536 - ratio) >> 6;
    const int endWeight = ratio >> 6;
    const auto point = [&](double from, double to) { return (from * startWeight + to * endWeight) / 1024; };
    GradientSquare square;
    square.box.x = point(start.box.x, end.box.x);
    square.box.y = point(start.box.y, end.box.y);
    square.box.width = point(start.box.x + start.box.width, end.box.x + end.box.width) - square.box.x;
    square.box.height = point(start.box.y + start.box.height, end.box.y + end.box.height) - square.box.y;

    const HeldSpan startSpan = heldSpan(start.box);
    const HeldSpan endSpan = heldSpan(end.box);
    const auto term = [ratio](int64_t from, int64_t to) { return (from * (65536 - ratio) + to * ratio) >> 16; };
    const HeldSpan span = {term(startSpan.factor, endSpan.factor), term(startSpan.x, endSpan.x)};
    const double half = static_cast<double>(span.factor) / kFixedOne * kGradientRadius;
    square.span = Box{static_cast<double>(span.x) / kFixedOne - half, 0, 2 * half};
    square.spanRounded = heldSpan(*square.span) != span;

    const uint32_t startShare = (65536 - ratio + 127) >> 8;
    const uint32_t endShare = (ratio + 127) >> 8;
    for (size_t i = 0; i < start.stops.size(); ++i) {
        const Stop& from = start.stops[i];
        const Stop& to = end.stops[i];
        uint32_t color = 0;
        for (const int shift : {0, 8, 16, 24}) {
            const uint32_t channel = std::min<uint32_t>(
                ((from.color >> shift & 0xFF) * startShare >> 8) + ((to.color >> shift & 0xFF) * endShare >> 8), 255);
            color |= channel << shift;
        }
        const auto stopRatio = (int64_t{from.ratio} * 256 * (65536 - ratio) + int64_t{to.ratio} * 256 * ratio) >> 24;
        square.stops.push_back({static_cast<int>(stopRatio), color});
    }
    return square;
}

/// At a ratio that is not a quarter, the points fall between the twips that the plain shape is written in, so the edges
/// of the two cover pixels a little apart: by no more than the first in any channel. Inside the square both paint the
/// same colours, but for a gradient that the file can place only to the nearest twip: by no more than the second.
constexpr int kEdgeTolerance = 8;
constexpr int kRoundedSpanTolerance = 2;

/// The largest difference in any channel of the premultiplied colours, inside the square and on its edges. A pixel is
/// inside when it and its eight neighbours lie wholly within the square.
struct Differences {
    int inside = 0;
    int edges = 0;
};

Differences largestDifferences(const Stage& one, const Stage& other, const Box& square) {
    const auto channel = [](uint32_t color, int shift) {
        return static_cast<int>(shift == 24 ? alphaOf(color) : (color >> shift & 0xFF) * alphaOf(color) / 255);
    };
    const auto within = [](int pixel, double from, double length) {
        return from <= pixel - 1 && pixel + 2 <= from + length;
    };
    Differences largest;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const bool inside = within(x, square.x, square.width) && within(y, square.y, square.height);
            int& found = inside ? largest.inside : largest.edges;
            for (const int shift : {0, 8, 16, 24}) {
                const int difference =
                    std::abs(channel(one.colorAt(x, y), shift) - channel(other.colorAt(x, y), shift));
                found = std::max(found, difference);
            }
        }
    }
    return largest;
}

TEST(Morph, DrawsItsGradientAsAShapeOfTheStopsInBetween) {
    const uint32_t kGreen = 0xFF00FF00;
    const struct {
        GradientSquare start;
        GradientSquare end;
    } kTweens[] = {
        // A stop slides to 0, or leaves it.
        {{{0, 0, 40, 40}, {{0, kRed}, {128, kGreen}, {255, kBlue}}},
         {{0, 0, 40, 40}, {{0, kRed}, {0, kGreen}, {255, kBlue}}}},
        {{{0, 0, 40, 40}, {{0, kRed}, {0, kGreen}, {255, kBlue}}},
         {{0, 0, 40, 40}, {{0, kRed}, {128, kGreen}, {255, kBlue}}}},
        // Stops that meet at 0 at both ends, on a square that moves and grows.
        {{{0, 0, 40, 40}, {{0, kRed}, {0, kGreen}, {255, kBlue}}},
         {{20, 16, 60, 80}, {{0, kBlue}, {0, kRed}, {200, kGreen}}}},
        {{{8, 8, 40, 40}, {{0, kRed}, {255, kBlue}}}, {{40, 0, 60, 60}, {{64, kGreen}, {192, 0x80FF0000}}}},
        {{{0, 0, 40, 40}, {{0, kRed}, {0, kGreen}, {0, kBlue}, {255, kRed}}},
         {{0, 0, 40, 40}, {{0, kBlue}, {100, kGreen}, {100, kRed}, {255, kGreen}}}},
    };
    // One morph goes through the ratios, so that it is also redrawn in part.
    const int ratios[] = {65535, 0, 16384, 32768, 49152, 1, 65535, 32768};
    for (const auto& tween : kTweens) {
        MovieBuilder morphed;
        morphed.place(1, morphed.morph(tween.start.shape(), tween.end.shape()), {.ratio = ratios[0]}).showFrame();
        for (const int ratio : std::span(ratios).subspan(1)) morphed.move(1, {.ratio = ratio}).showFrame();
        Stage morph(morphed);
        for (const int ratio : ratios) {
            morph.frame();
            const GradientSquare expected = between(tween.start, tween.end, ratio);
            MovieBuilder drawn;
            drawn.place(1, drawn.shape(expected.shape()));
            Stage shape(drawn);
            shape.frame();
            const Differences differences = largestDifferences(morph, shape, expected.box);
            const int inside = expected.spanRounded ? kRoundedSpanTolerance : 0;
            EXPECT_LE(differences.inside, inside) << "inside, tween " << &tween - kTweens << " at ratio " << ratio;
            EXPECT_LE(differences.edges, kEdgeTolerance)
                << "edges, tween " << &tween - kTweens << " at ratio " << ratio;
        }
    }
}

TEST(Morph, BlendsOutlineAndFill) {
    MovieBuilder movie;
    const Id morph = movie.morph(Shape().fill(kRed).rect({0, 0, 20, 20}), Shape().fill(kBlue).rect({60, 0, 20, 60}));
    movie.place(1, morph, {.ratio = 0}).showFrame().move(1, {.ratio = 32768}).showFrame();
    Stage stage(movie);

    stage.frame();
    EXPECT_EQ(stage.colorAt(10, 10), kRed);
    stage.frame();
    EXPECT_EQ(stage.colorAt(10, 10), 0U);
    EXPECT_EQ(stage.colorAt(40, 41), 0U);
    EXPECT_NEAR(redOf(stage.colorAt(40, 38)), 127, 1);
    EXPECT_NEAR(blueOf(stage.colorAt(40, 38)), 127, 1);
}

TEST(Morph, MatchesALoneMoveWithThePenAndEndsOnShapesThatDiffer) {
    ShapePtr start = dd_newShape();
    ddShape_setLine(start.get(), 20, kRed, 60, kRed);
    ddShape_lineTo(start.get(), 2048, 0);
    ddShape_lineTo(start.get(), 2048, 2048);
    ddShape_lineTo(start.get(), 0, 2048);
    ShapePtr end = dd_newShape();
    ddShape_moveTo(end.get(), 4096, 0);
    ddShape_curveTo(end.get(), 0, 0, 8192, 0);
    const auto character = dd_newMorphShape(std::move(start), std::move(end));
    const auto morph = dd_newDrawMorph(character.get());

    for (const int ratio : {32768, 0, 32768}) ddDrawMorph_setRatio(morph.get(), ratio);

    std::vector<std::pair<ShapeRecordType, int>> records;
    for (const _ddShapeRecord& record : morph->working->records) records.emplace_back(record.type, record.values[0]);
    using enum ShapeRecordType;
    EXPECT_EQ(records,
              (decltype(records){{LineStyle, 40}, {Move, 2048}, {Curve, 5120}, {Line, 5120}, {Line, 4096}, {End, 0}}));
}

}  // namespace
