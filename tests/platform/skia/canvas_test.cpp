/*
 * Draws small scenes into bitmaps in memory and compares the pixels with values worked out by
 * hand, with a geometric model, or with a second drawing of the same scene. Most hand-made cases
 * use opaque black on a transparent bitmap, so that a pixel's alpha is its coverage from 0 to 255.
 * The random cases get their scenes from a seeded generator, and building it again with the same
 * seed replays the same scene, which is what the comparisons between two drawings rest on. The
 * last tests feed in numbers and sizes that are not finite, far too large or invalid.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <numeric>
#include <random>

#include "platform/skia/drawing.h"
#include "skia/sk_color_matrix_filter.h"
#include "skia/sk_gradient_shader.h"

namespace {

using testing::Each;
using testing::ElementsAre;
using Config = SkBitmap::Config;
using Op = SkRegion::Op;
using Tile = SkShader::TileMode;

constexpr SkColor kBlackToWhite[] = {0xFF000000, 0xFFFFFFFF};
constexpr float kEnds[] = {0, 1};

// The default paint is opaque black, so the alphas are the coverage itself: half a pixel gives
// 128. Another paint has to be opaque too for that to hold.
std::vector<int> coverageOf(int width, int height, const SkPath& path, const SkPaint& paint = smoothPaint()) {
    return alphasOf(drawn(width, height, [&](SkCanvas& canvas) { canvas.drawPath(path, paint); }));
}

/// How far black paint over all of the bitmap reaches through the canvas's clip, pixel by pixel.
std::vector<int> shownThroughClip(SkCanvas& canvas, SkBitmap& bitmap) {
    // Erasing goes to the bitmap and not through the canvas, so pixels outside the clip are reset
    // as well and nothing from an earlier call is left over.
    bitmap.eraseColor(0);
    canvas.drawColor(0xFF000000);
    return alphasOf(bitmap);
}

/// The red channel of one row painted with the shader.
std::vector<int> shadedRow(int width, std::shared_ptr<SkShader> shader, bool bilinear = false) {
    SkPaint paint;
    paint.setShader(std::move(shader));
    paint.setFilterBitmap(bilinear);
    std::vector<int> reds;
    for (const SkColor color : colorsOf(drawn(width, 1, [&](SkCanvas& canvas) { canvas.drawPaint(paint); }))) {
        reds.push_back(SkColorGetR(color));
    }
    return reds;
}

SkMatrix scaling(float sx, float sy) {
    SkMatrix matrix;
    matrix.setScale(sx, sy);
    return matrix;
}

/// A black pixel and one of red 200.
SkBitmap twoPixels() {
    SkBitmap bitmap = newBitmap(2, 1);
    bitmap.eraseColor(0xFF000000);
    // A pixel takes four bytes with red first, so byte 4 is the red of the second pixel. Its alpha
    // stays 255 from the erase, which makes it 0xFFC80000.
    bitmap.row<uint8_t>(0)[4] = 200;
    return bitmap;
}

/// Draws the same for the same seed, on every standard library.
class RandomArt {
public:
    static constexpr int kSide = 48;

    explicit RandomArt(unsigned seed) : engine_(seed) {}

    // The standard fixes the numbers that mt19937 yields but not how its distributions use them,
    // hence the plain remainder. The limit must be above zero.
    int below(int limit) { return static_cast<int>(engine_() % limit); }
    float between(float low, float high) { return low + (high - low) * static_cast<float>(below(100000)) / 100000; }
    // Braces evaluate from left to right, so x takes its number from the engine before y does.
    SkPoint point(float margin) { return {between(-margin, kSide + margin), between(-margin, kSide + margin)}; }

    SkPath path(int segments) {
        // Half of the paths stay within the bitmap's square, a quarter reach up to 30 beyond it
        // and a quarter up to 2000, which puts the clipping of far-off edges to work.
        const float margin = std::array{0.f, 0.f, 30.f, 2000.f}[below(4)];
        SkPath path;
        path.setFillType(below(2) ? SkPath::FillType::kEvenOdd : SkPath::FillType::kWinding);
        path.moveTo(point(0));
        for (int i = 0; i < segments; ++i) {
            // One segment in five ends at the path's first point, so some contours are closed and
            // others are left open.
            const SkPoint end = below(5) ? point(margin) : path.points().front();
            below(3) ? path.quadTo(point(margin), end) : path.lineTo(end);
        }
        return path;
    }

    void drawScene(SkCanvas& canvas) {
        for (int i = 0; i < 24; ++i) {
            canvas.save();
            // below(5) - 2 runs from -2 to 2, so three scenes in five get no mask, one gets one
            // and one gets two. The masks intersect, so they can narrow a clip that the caller has
            // set but cannot widen it.
            for (int masks = below(5) - 2; masks > 0; --masks) canvas.clipPath(path(4), Op::kIntersect, below(4) != 0);
            drawSomething(canvas, paint());
            canvas.restore();
        }
    }

private:
    SkColor color() { return static_cast<SkColor>(engine_()); }

    SkBitmap bitmap() {
        SkBitmap bitmap = newBitmap(9, 7, below(2) ? Config::kARGB_8888 : Config::kRGB_565);
        SkCanvas canvas(bitmap);
        for (int i = 0; i < 4; ++i) {
            const SkPaint paint = smoothPaint(color());
            canvas.drawPath(polygon({{0, 0}, point(0), point(0)}), paint);
        }
        return bitmap;
    }

    SkMatrix matrix() {
        SkMatrix matrix;
        matrix.setTranslate(static_cast<float>(below(30)), static_cast<float>(below(30)));
        // A scale between -4 and 4 also mirrors the picture or squeezes it almost flat.
        if (below(3)) matrix.setScaleX(between(-4, 4));
        if (below(2)) matrix.setSkewY(between(-2, 2));
        return matrix;
    }

    SkPaint paint() {
        SkPaint paint = smoothPaint(color());
        // This replaces the flags as a whole, including the anti-aliasing that smoothPaint turned
        // on, so some of the shapes get hard edges.
        paint.setFlags(below(8) | (below(3) ? SkPaint::kAntiAliasFlag : 0));
        const SkColor colors[] = {color(), color()};
        const Tile tile = below(2) ? Tile::kClamp : Tile::kRepeat;
        // Three of the seven outcomes set a shader, one sets a transfer mode, and 4 to 6 leave the
        // plain colour.
        switch (below(7)) {
            case 0: paint.setShader(SkGradientShader::CreateLinear({0, 0}, {20, 9}, colors, kEnds, tile)); break;
            case 1: paint.setShader(SkGradientShader::CreateRadial({3, 3}, 20, colors, kEnds, tile)); break;
            case 2: paint.setShader(SkShader::CreateBitmapShader(bitmap(), tile, tile)); break;
            case 3: paint.setXfermodeMode(below(4) ? SkXfermode::Mode::kSrcOver : SkXfermode::Mode::kClear); break;
            default: break;
        }
        if (paint.getShader()) paint.getShader()->setLocalMatrix(matrix());
        if (below(4) == 0) {
            SkColorMatrixFilter::Matrix factors;
            for (float& factor : factors) factor = between(0, 0.5f);
            paint.setColorFilter(std::make_shared<SkColorMatrixFilter>(factors));
        }
        return paint;
    }

    void drawSomething(SkCanvas& canvas, SkPaint paint) {
        const int kind = below(6);
        if (kind == 0) {
            // The matrix is taken before the call because both it and the bitmap draw on the
            // engine, and the order in which arguments are evaluated is left to the compiler.
            const SkMatrix placement = matrix();
            canvas.drawBitmapMatrix(bitmap(), placement, &paint);
        } else if (kind == 1) {
            paint.setTextSize(between(8, 200));
            const SkPoint origin = point(0);
            canvas.drawText(u"g宠物", origin.x - 20, origin.y, paint);
        } else {
            // Kinds 2 and 3 fill and kinds 4 and 5 stroke, so two thirds of the things drawn are
            // paths.
            paint.setStyle(kind < 4 ? SkPaint::Style::kFill : SkPaint::Style::kStroke);
            paint.setStrokeWidth(between(0, 9));
            canvas.drawPath(path(4), paint);
        }
    }

    std::mt19937 engine_;
};

/// Points along the path, no further apart than a fraction of a pixel where they are near the bitmap.
std::vector<SkPoint> pointsAlong(const SkPath& path, float margin) {
    std::vector<SkPoint> near;
    const SkPoint* point = path.points().data();
    // The first verb is the move, whose point is where the first segment starts. The pointer stays
    // on each segment's end, which is the next one's start. A further move inside the path would
    // be taken for a line.
    for (const SkPath::Verb verb : path.verbs().subspan(1)) {
        const SkPoint a = *point++;
        // A line becomes a curve whose control point is its start, so both kinds share the formula
        // below.
        const SkPoint b = verb == SkPath::Verb::kQuad ? *point++ : a;
        const SkPoint c = *point;
        // The curve moves at most twice its control length L per unit of t, so with 1 + 5L steps
        // neighbours are less than 2L / 5L = 0.4 pixels apart.
        const int steps =
            1 + static_cast<int>(5 * (std::hypot(b.x - a.x, b.y - a.y) + std::hypot(c.x - b.x, c.y - b.y)));
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            const SkPoint at{std::lerp(std::lerp(a.x, b.x, t), std::lerp(b.x, c.x, t), t),
                             std::lerp(std::lerp(a.y, b.y, t), std::lerp(b.y, c.y, t), t)};
            // With a margin of radius + 2, a point dropped here is further than that from every
            // pixel centre and cannot change the verdict on a pixel. Without this, paths that run
            // 2000 pixels away would make the search slow.
            if (std::min(at.x, at.y) > -margin && std::max(at.x, at.y) < RandomArt::kSide + margin) near.push_back(at);
        }
    }
    return near;
}

TEST(SkCanvas, CoverageIsTheAreaInsideEachPixel) {
    // The columns are covered by 0.5, 1, 0.25 and 0. The second row is covered to half its height,
    // which halves the values: 128, 255, 64 become 64, 128, 32.
    EXPECT_THAT(coverageOf(4, 2, rectangle({0.5f, 0, 2.25f, 1.5f})), ElementsAre(128, 255, 64, 0, 64, 128, 32, 0));
    EXPECT_THAT(coverageOf(2, 2, polygon({{0, 0}, {2, 0}, {0, 2}})), ElementsAre(255, 128, 128, 0));
    // The triangle's long edge is the diagonal y = x, which halves the two pixels it crosses even
    // though its corners are a million pixels away.
    EXPECT_THAT(coverageOf(2, 2, polygon({{-1e6, -1e6}, {1e6, 1e6}, {-1e6, 1e6}})), ElementsAre(128, 0, 255, 128));
    // Without anti-aliasing the pixel centre decides: 0.5 and 1.5 lie between 0.4 and 2.4, while
    // 2.5 does not.
    EXPECT_THAT(coverageOf(4, 1, rectangle({0.4f, 0, 2.4f, 1}), SkPaint()), ElementsAre(255, 255, 0, 0));

    // Two thirds of the triangle of its three points.
    SkPath arch;
    // The triangle has base 60 and height 60, so its area is 1800 and the arch's is 1200. The
    // curve peaks at y = 0, so all of it falls on the bitmap.
    arch.moveTo(0, 30);
    arch.quadTo(30, -30, 60, 30);
    const std::vector<int> coverage = coverageOf(60, 30, arch);
    EXPECT_NEAR(std::accumulate(coverage.begin(), coverage.end(), 0) / 255.0, 1200, 6);

    // Wider than AGG takes a line.
    EXPECT_NEAR(coverageOf(40000, 1, polygon({{0, 0}, {40000, 1}, {0, 1}}))[10000], 191, 1);
}

TEST(SkCanvas, FillTypeDecidesWhereContoursOverlap) {
    SkPath path = rectangle({0, 0, 3, 1});
    // Both contours run the same way and overlap in columns 1 and 2. The winding there is 2, which
    // is not zero and so is filled, but it is even and so becomes a hole under the other rule.
    path.addPath(rectangle({1, 0, 4, 1}));
    EXPECT_THAT(coverageOf(4, 1, path), Each(255));
    path.setFillType(SkPath::FillType::kEvenOdd);
    EXPECT_THAT(coverageOf(4, 1, path), ElementsAre(255, 0, 0, 255));
}

TEST(SkCanvas, BlendsPremultipliedBytesInEveryConfiguration) {
    const auto halfRedOverBlue = [](Config config) {
        SkBitmap bitmap = newBitmap(7, 1, config);
        bitmap.eraseColor(config == Config::kA8 ? 0x80000000 : 0xFF0000FF);
        SkCanvas(bitmap).drawColor(0x80FF0000);
        return bitmap;
    };
    // Red adds 128, and the blue below keeps 255 * 127 / 255 = 127, or 0x7F. In five bits these
    // are 16 and 15. For alpha alone it is 128 + 128 * 127 / 255, about 192.
    EXPECT_THAT(colorsOf(halfRedOverBlue(Config::kARGB_8888)), Each(0xFF80007F));
    EXPECT_EQ(halfRedOverBlue(Config::kRGB_565).row<uint16_t>(0)[6], 16 << 11 | 15);
    EXPECT_THAT(alphasOf(halfRedOverBlue(Config::kA8)), Each(192));

    const SkBitmap bitmap = drawn(1, 1, [](SkCanvas& canvas) { canvas.drawColor(0x80FF8000); });
    // Green 0x80 at alpha 0x80 is stored as 128 * 128 / 255 = 64. The start of row 1 serves as the
    // end of the single row.
    EXPECT_THAT(std::vector(bitmap.row<uint8_t>(0), bitmap.row<uint8_t>(1)), ElementsAre(128, 64, 0, 128));
}

TEST(SkCanvas, ClearingTakesAwayAsMuchAsIsCovered) {
    SkPaint eraser = smoothPaint();
    eraser.setXfermodeMode(SkXfermode::Mode::kClear);
    const SkBitmap bitmap = drawn(4, 1, [&](SkCanvas& canvas) {
        canvas.drawColor(0xFF00FF00);
        // The first pixel is covered by a quarter and keeps three quarters of its alpha, 191.
        // Clearing outright wherever the shape touches would give 0.
        canvas.drawRect({0.75f, 0, 3, 1}, eraser);
    });
    EXPECT_THAT(alphasOf(bitmap), ElementsAre(191, 0, 0, 255));
}

TEST(SkCanvas, StrokesHaveTheirWidthAndRoundEnds) {
    const SkPath line = polygon({{-9, 2}, {9, 2}});
    // Width 3 around y = 2 spans 0.5 to 3.5, which halves the outer rows. Width 0 is drawn one
    // pixel wide, from 1.5 to 2.5, and so half covers the two middle rows.
    EXPECT_THAT(coverageOf(1, 4, line, strokePaint(3)), ElementsAre(128, 255, 255, 128));
    EXPECT_THAT(coverageOf(1, 4, line, strokePaint(0)), ElementsAre(0, 128, 128, 0));
    // A lone move has no segment and leaves nothing, whereas a segment of length zero leaves a
    // dot: a circle of radius 10 with area 314.2.
    EXPECT_THAT(coverageOf(4, 4, polygon({{2, 2}}), strokePaint(3)), Each(0));

    const std::vector<int> dot = coverageOf(24, 24, polygon({{12, 12}, {12, 12}}), strokePaint(20));
    EXPECT_NEAR(std::accumulate(dot.begin(), dot.end(), 0) / 255.0, 314.2, 3);
}

TEST(SkCanvas, AStrokeCoversWhatIsWithinItsRadius) {
    constexpr int kSide = RandomArt::kSide;
    for (unsigned seed = 0; seed < 40; ++seed) {
        RandomArt art(seed);
        const SkPath path = art.path(3);
        const float radius = art.between(0.5f, 12);
        const std::vector<int> coverage = coverageOf(kSide, kSide, path, strokePaint(2 * radius));
        const std::vector<SkPoint> points = pointsAlong(path, radius + 2);
        for (int i = 0; i < kSide * kSide; ++i) {
            const SkPoint center{static_cast<float>(i % kSide) + 0.5f,
                                 std::floor(static_cast<float>(i) / kSide) + 0.5f};
            float nearest = INFINITY;
            for (const SkPoint *at = points.data(), *end = at + points.size(); at != end; ++at) {
                const float square = (at->x - center.x) * (at->x - center.x) + (at->y - center.y) * (at->y - center.y);
                if (square < nearest) nearest = square;
            }
            const float beyond = std::sqrt(nearest) - radius;
            // A pixel reaches 0.71 from its centre and the samples have small gaps between them,
            // so closer than one pixel to the edge the coverage may be partial. Further away it
            // must be all or nothing.
            if (std::abs(beyond) < 1) continue;
            ASSERT_EQ(coverage[i], beyond < 0 ? 255 : 0) << "seed " << seed << " at " << center.x << ", " << center.y;
        }
    }
}

TEST(SkShader, GradientsAreSampledAtPixelCentres) {
    const auto linear = [](Tile tile) {
        return SkGradientShader::CreateLinear({1, 0}, {5, 0}, kBlackToWhite, kEnds, tile);
    };
    // The centre of pixel 1 is at 1.5, an eighth of the way from 1 to 5, and 255 / 8 gives 32.
    // Pixel 0 lies at -1/8: clamped that is 0, repeated it is 7/8, or 223.
    EXPECT_THAT(shadedRow(6, linear(Tile::kClamp)), ElementsAre(0, 32, 96, 159, 223, 255));
    EXPECT_THAT(shadedRow(6, linear(Tile::kRepeat)), ElementsAre(223, 32, 96, 159, 223, 32));

    const auto radial = SkGradientShader::CreateRadial({1, 0.5f}, 2, kBlackToWhite, kEnds, Tile::kClamp);
    // The matrix stretches the gradient, so a pixel centre is halved before it is measured: 4.5
    // becomes 2.25, which is 1.25 from the centre and 0.625 of the radius, or 159.
    radial->setLocalMatrix(scaling(2, 1));
    EXPECT_THAT(shadedRow(7, radial), ElementsAre(96, 32, 32, 96, 159, 223, 255));

    // The second position lies before the first, which makes a hard edge.
    const float backward[] = {0.5f, 0.25f};
    EXPECT_THAT(shadedRow(4, SkGradientShader::CreateLinear({0, 0}, {4, 0}, kBlackToWhite, backward, Tile::kClamp)),
                ElementsAre(0, 0, 255, 255));
}

TEST(SkShader, BitmapsClampRepeatAndFilter) {
    const auto shader = [](Tile tile, float scale) {
        auto made = SkShader::CreateBitmapShader(twoPixels(), tile, tile);
        made->setLocalMatrix(scaling(scale, 1));
        return made;
    };
    EXPECT_THAT(shadedRow(6, shader(Tile::kClamp, 2)), ElementsAre(0, 0, 200, 200, 200, 200));
    EXPECT_THAT(shadedRow(6, shader(Tile::kRepeat, 2)), ElementsAre(0, 0, 200, 200, 0, 0));
    // Pixel 0 maps to -0.5, which has to round down to texel -1 and wrap to the red one. Rounding
    // towards zero would pick the black one.
    EXPECT_THAT(shadedRow(3, shader(Tile::kRepeat, -1)), ElementsAre(200, 0, 200));
    // Texel centres lie at halves. Pixel 1 maps to 0.75, a quarter of the way from the first
    // centre to the second, which gives 50. Pixel 0 maps to 0.25 and blends with the texel to its
    // left: black when clamped, red when repeated.
    EXPECT_THAT(shadedRow(6, shader(Tile::kClamp, 2), true), ElementsAre(0, 50, 150, 200, 200, 200));
    EXPECT_THAT(shadedRow(6, shader(Tile::kRepeat, 2), true), ElementsAre(50, 50, 150, 150, 50, 50));
}

TEST(SkShader, PaintAlphaFadesAndThenTheFilterApplies) {
    const SkColor same[] = {0xFFFF0000, 0xFFFF0000};
    const std::shared_ptr<SkShader> reds[] = {std::make_shared<SkColorShader>(same[0]),
                                              SkGradientShader::CreateRadial({}, 1, same, kEnds, Tile::kClamp)};
    for (const auto& red : reds) {
        // With a shader only the paint's alpha counts, so its green must not show.
        SkPaint paint = smoothPaint(0x8000FF00);
        paint.setShader(red);
        const auto painted = [&] { return colorsOf(drawn(5, 1, [&](SkCanvas& canvas) { canvas.drawPaint(paint); })); };
        EXPECT_THAT(painted(), Each(0x80FF0000));
        // The filter works on colours that are not premultiplied, after the fade: red is 0.4 * 255
        // = 0x66, green is -9 and is cut to 0, blue is 255 + 99 and is cut to 255, and alpha is
        // 128 + 127 = 255.
        paint.setColorFilter(std::make_shared<SkColorMatrixFilter>(
            SkColorMatrixFilter::Matrix{0.4f, 0, 0, 0, 0, 0, 1, 0, 0, -9, 1, 0, 0, 0, 99, 0, 0, 0, 1, 127}));
        EXPECT_THAT(painted(), Each(0xFF6600FF));
    }
}

TEST(SkCanvas, DrawsBitmapsInPlaceAndThroughAMatrix) {
    EXPECT_THAT(colorsOf(drawn(4, 1, [](SkCanvas& canvas) { canvas.drawBitmap(twoPixels(), 1, 0); })),
                ElementsAre(0, 0xFF000000, 0xFFC80000, 0));

    // With no scale and both skews at 1, x and y change places, so the row of two pixels becomes a
    // column.
    SkMatrix quarterTurn = scaling(0, 0);
    quarterTurn.setSkewX(1);
    quarterTurn.setSkewY(1);
    EXPECT_THAT(colorsOf(drawn(2, 2, [&](SkCanvas& canvas) { canvas.drawBitmapMatrix(twoPixels(), quarterTurn); })),
                ElementsAre(0xFF000000, 0, 0xFFC80000, 0));

    // Rows are 4 bytes apart but hold one pixel of 2 bytes, so each 0x1234 is padding that must
    // not be drawn.
    uint16_t frame[] = {0xF800, 0x1234, 0x07E0, 0x1234};
    SkBitmap video;
    ASSERT_TRUE(video.setConfig(Config::kRGB_565, 1, 2, 4));
    video.setPixels(frame);
    const SkPaint faded = smoothPaint(0x80000000);
    EXPECT_THAT(colorsOf(drawn(1, 2, [&](SkCanvas& canvas) { canvas.drawBitmap(video, 0, 0, &faded); })),
                ElementsAre(0x80FF0000, 0x8000FF00));
}

TEST(SkCanvas, ACopyOfTheTotalClipBringsBackItsSoftEdges) {
    SkBitmap bitmap = newBitmap(4, 1);
    SkCanvas canvas(bitmap);
    const auto shown = [&] { return shownThroughClip(canvas, bitmap); };
    canvas.clipPath(rectangle({0.5f, 0, 2.5f, 1}), Op::kIntersect, true);
    canvas.save();
    const SkRegion outer = canvas.getTotalClip();
    canvas.clipPath(rectangle({0, 0, 2, 0.5f}), Op::kIntersect, true);
    // Soft clips multiply: half of 128 and of 255 leaves 64 and 128, and the third pixel lies
    // outside the new mask.
    EXPECT_THAT(shown(), ElementsAre(64, 128, 0, 0));
    canvas.restore();
    canvas.clipRegion(outer, Op::kReplace);
    EXPECT_THAT(shown(), ElementsAre(128, 255, 128, 0));

    // Not even a clip that is built in between takes the copy's coverage away.
    canvas.clipPath(rectangle({0, 0, 4, 0.25f}), Op::kReplace, true);
    canvas.clipRegion(outer, Op::kIntersect);
    // The mask of a quarter's height turns the copy's 128, 255, 128 into 32, 64, 32.
    EXPECT_THAT(shown(), ElementsAre(32, 64, 32, 0));

    canvas.clipRegion(SkRegion({2, -5, 9, 5}), Op::kReplace);
    EXPECT_THAT(shown(), ElementsAre(0, 0, 255, 255));
    EXPECT_FALSE(canvas.clipPath(SkPath(), Op::kIntersect, true));
    // The one save was used up by the restore above, so this one has nothing to go back to and the
    // clip stays empty.
    canvas.restore();
    EXPECT_THAT(shown(), Each(0));
}

TEST(SkCanvas, AUnionCoversEachPixelAsMuchAsTheMoreOfTheTwoDoes) {
    SkBitmap bitmap = newBitmap(6, 1);
    SkCanvas canvas(bitmap);
    const auto shown = [&] { return shownThroughClip(canvas, bitmap); };
    canvas.clipPath(rectangle({0.5f, 0, 2.5f, 1}), Op::kReplace, true);
    const SkRegion left = canvas.getTotalClip();
    canvas.clipPath(rectangle({2.25f, 0, 5, 1}), Op::kReplace, true);
    EXPECT_TRUE(canvas.clipRegion(left, Op::kUnion));
    // In the third pixel the clips cover 128 and 191, and the larger one is kept. Adding them
    // would give 255.
    EXPECT_THAT(shown(), ElementsAre(128, 255, 191, 255, 255, 0));
    canvas.clipRegion(SkRegion({4, -5, 9, 5}), Op::kUnion);
    EXPECT_THAT(shown(), ElementsAre(128, 255, 191, 255, 255, 255));

    canvas.clipRegion(SkRegion(), Op::kReplace);
    EXPECT_TRUE(canvas.clipRegion(left, Op::kUnion));
    EXPECT_THAT(shown(), ElementsAre(128, 255, 128, 0, 0, 0));
    // A union with itself must not thicken the soft edges, as adding would.
    EXPECT_TRUE(canvas.clipRegion(canvas.getTotalClip(), Op::kUnion));
    EXPECT_THAT(shown(), ElementsAre(128, 255, 128, 0, 0, 0));
}

TEST(SkCanvas, AFrameDrawnInPiecesEqualsTheFrameDrawnWhole) {
    constexpr int kSide = RandomArt::kSide;
    for (unsigned seed = 0; seed < 60; ++seed) {
        const Config config =
            std::array{Config::kARGB_8888, Config::kARGB_8888, Config::kRGB_565, Config::kA8}[seed % 4];
        const SkBitmap whole = newBitmap(kSide, kSide, config);
        SkCanvas canvas(whole);
        RandomArt(seed).drawScene(canvas);

        // Tiles are dealt out to regions: the first few get many, the others one each.
        RandomArt dealer(seed);
        std::vector<SkRegion> regions(3);
        // The tiles do not overlap and together cover the bitmap, so a pixel belongs to exactly
        // one region and is painted in just one of the passes.
        for (int y = 0; y < kSide; y += 7) {
            for (int x = 0; x < kSide; x += 11) {
                SkRegion& region = dealer.below(3) ? regions[dealer.below(3)] : regions.emplace_back();
                region.op({x, y, x + 11, y + 7}, Op::kUnion);
            }
        }
        const SkBitmap pieced = newBitmap(kSide, kSide, config);
        canvas.setBitmapDevice(pieced);
        for (const SkRegion& region : regions) {
            // The clip has to be set before each pass. The scene's own masks intersect with it and
            // are restored afterwards, so no pass reaches into another region.
            canvas.clipRegion(region, Op::kReplace);
            RandomArt(seed).drawScene(canvas);
        }
        // Equality is exact, so a pixel's value may not depend on where the clip cuts a shape.
        ASSERT_TRUE(colorsOf(pieced) == colorsOf(whole)) << "seed " << seed;
    }
}

TEST(SkCanvas, TwoCanvasesDrawAtOnce) {
    const auto scenes = [] {
        return colorsOf(drawn(RandomArt::kSide, RandomArt::kSide, [](SkCanvas& canvas) {
            for (unsigned seed = 0; seed < 20; ++seed) RandomArt(seed).drawScene(canvas);
        }));
    };
    // Both threads draw the same twenty scenes, so any state shared between canvases could show up
    // as a difference.
    auto other = std::async(std::launch::async, scenes);
    const std::vector<SkColor> own = scenes();
    EXPECT_TRUE(own == other.get());
}

TEST(SkCanvas, NumbersThatAreNotFiniteDrawNothing) {
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        const SkBitmap bitmap = drawn(4, 4, [&](SkCanvas& canvas) {
            // One bad corner spoils the whole path: the three good ones must not leave a smaller
            // shape behind.
            const SkPath path = polygon({{0, 0}, {4, 0}, {bad, 4}, {0, 4}});
            canvas.drawPath(path, smoothPaint());
            canvas.drawPath(path, strokePaint(2));
            canvas.drawPath(rectangle({0, 0, 4, 4}), strokePaint(bad));
            canvas.drawRect({0, 0, bad, 4}, smoothPaint());
            canvas.drawBitmapMatrix(twoPixels(), scaling(bad, 1));
            canvas.drawText(u"M", bad, 4, smoothPaint());
            SkPaint shaded;
            shaded.setShader(SkShader::CreateBitmapShader(twoPixels(), Tile::kRepeat, Tile::kRepeat));
            shaded.getShader()->setLocalMatrix(scaling(1, bad));
            canvas.drawPaint(shaded);
            // This comes last because an empty clip would hide whatever was drawn after it.
            EXPECT_FALSE(canvas.clipPath(path, Op::kIntersect, true));
        });
        EXPECT_THAT(alphasOf(bitmap), Each(0)) << bad;
    }
}

TEST(SkCanvas, HugeThingsAreClippedOrGivenUp) {
    SkPath bowl;
    bowl.moveTo(-1e12f, -1e12f);
    // Halfway along, the curve is at y = -0.5e12 + 1.5e12 = 1e12, so the bitmap near the origin
    // lies well inside.
    bowl.quadTo(0, 3e12f, 1e12f, -1e12f);
    EXPECT_THAT(coverageOf(4, 4, bowl), Each(255));
    EXPECT_THAT(coverageOf(4, 4, polygon({{0, 0}, {1, 1}}), strokePaint(1e12f)), Each(255));

    SkPath scribble = rectangle({0, 0, 1000, 8});
    // Twenty thousand lines run back and forth across the full width. The path is given up as a
    // whole, yet the canvas must go on working: the small rectangle still fills one pixel of 8000.
    for (int i = 0; i < 20000; ++i) scribble.lineTo(static_cast<float>(i % 2 * 1000), static_cast<float>(i % 7));
    const SkBitmap bitmap = drawn(1000, 8, [&](SkCanvas& canvas) {
        canvas.drawPath(scribble, smoothPaint());
        canvas.drawPath(rectangle({0, 0, 1, 1}), smoothPaint());
    });
    EXPECT_EQ(std::ranges::count(alphasOf(bitmap), 0), 7999);

    int masks = 0;
    SkCanvas canvas(newBitmap(2048, 2048, Config::kA8));
    // The edge at 0.5 calls for a soft mask, and every save keeps the current one alive while the
    // next replaces it. Sixteen masks are granted and the next is refused. The bound of 20 ends
    // the loop if none is.
    for (; canvas.clipPath(rectangle({0.5f, 0, 2048, 2048}), Op::kReplace, true) && masks < 20; ++masks) canvas.save();
    EXPECT_EQ(masks, 16);
}

TEST(SkBitmap, RefusesLayoutsThatCannotBeDrawn) {
    SkBitmap bitmap;
    EXPECT_FALSE(bitmap.setConfig(Config::kARGB_8888, -1, 1));
    // Two pixels of 4 bytes need 8 bytes a row, so 4 is too short, and 9 is not a whole number of
    // pixels.
    EXPECT_FALSE(bitmap.setConfig(Config::kARGB_8888, 2, 2, 4));
    EXPECT_FALSE(bitmap.setConfig(Config::kARGB_8888, 2, 2, 9));
    // This is one row more than 2^25 pixels. The layout itself is accepted, and it is the
    // allocation that fails.
    EXPECT_TRUE(bitmap.setConfig(Config::kARGB_8888, 8192, 4097));
    EXPECT_FALSE(bitmap.allocPixels());

    // A canvas on a bitmap without pixels must survive being drawn on, and its clip stays empty.
    SkCanvas canvas(bitmap);
    canvas.drawColor(0xFF000000);
    EXPECT_FALSE(canvas.clipRect({0, 0, 1, 1}, Op::kReplace));
}

}  // namespace
