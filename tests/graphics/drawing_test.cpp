/*
 * Draws small shapes on a 64 by 64 canvas and checks the resulting pixels. The Drawing fixture
 * sends shapes through the renderer, which also keeps a stack of masks; Rasterizer reuses its
 * canvas but fills the image row by row from a shape's edge list, so the two ways of painting can
 * be compared. Matrices use 1024 for a scale of one. Random tests have fixed seeds, so their
 * number sequences repeat from run to run. The Adapter tests stand apart and use no fixture.
 */
#include <gtest/gtest.h>

#include <random>

#include "graphics/rasterizer.h"
#include "graphics/shape_drawing.h"
#include "shapes.h"
#include "support/fresh_process.h"
#include "support/test_canvas.h"

namespace {

constexpr int kSide = 64;

testing::AssertionResult near(uint32_t found, uint32_t wanted, int tolerance = 1) {
    for (const auto channel : {alphaOf, redOf, greenOf, blueOf}) {
        if (std::abs(channel(found) - channel(wanted)) <= tolerance) continue;
        return testing::AssertionFailure() << (testing::Message() << std::hex << found << " is not near " << wanted);
    }
    return testing::AssertionSuccess();
}

/// The gradient square scaled by 1/32, to 51.2 pixels, about the middle of pixel (32, 32).
const _ddMatrix kGradientPlace{32, 0, 0, 32, px(32.5), px(32.5)};

/// Red, green over blue, white; to be shown at eight pixels to one.
BitmapSource checker() {
    BitmapSource source;
    source.image = dd_newImage(2, 2);
    const uint32_t colors[] = {kRed, kGreen, kBlue, kWhite};
    for (int i = 0; i < 4; ++i) ddImage_fillRect(source.image.get(), dd_makePixelRect(i % 2, i / 2, 1, 1), colors[i]);
    return source;
}
/// Puts the middles of the bitmap's pixels on those of pixels 4 and 12.
const _ddMatrix kCheckerPlace{8192, 0, 0, 8192, px(0.5), px(0.5)};

class Drawing : public testing::Test {
protected:
    void draw(TestShape& shape, const _ddMatrix& m = {}, const _ddCXform& cx = {}) {
        DrawShapeInstance(shape.instance(), m, cx, render);
    }
    void fillCanvas(_ddFill fill, const _ddCXform& cx = {}) {
        TestShape box(std::move(fill), 0, 0, kSide, kSide);
        draw(box, {}, cx);
    }
    // Leaves the mask on: what is drawn next shows only inside it until a matching
    // ddRender_disableMask. A mask begun while another is on narrows it further.
    void beginMask(TestShape& shape, const _ddMatrix& m = {}) {
        ddRender_beginSubmitMask(render);
        draw(shape, m);
        ddRender_endSubmitMask(render);
    }
    uint32_t color(int x, int y) const { return canvas.colorAt(x, y); }

    TestCanvas canvas{kSide, kSide};
    _ddRender* render = canvas.render();
};

TEST_F(Drawing, SolidFillsCoverTheirArea) {
    TestShape box(dd_newSolidFill(0xFF204080), 2, 2, 10.5, 10);
    addBox(box, 4, 4, 6, 6);
    draw(box);
    EXPECT_EQ(color(2, 2), 0xFF204080);
    // The right edge at 10.5 covers half of pixel 10, so alpha falls from FF to about 80 while the
    // colour stays.
    EXPECT_TRUE(near(color(10, 5), 0x80204080));
    EXPECT_EQ(color(1, 2), 0U);
    EXPECT_EQ(color(5, 5), 0U) << "a contour inside another is a hole";
}

TEST_F(Drawing, Gradients) {
    fillCanvas(dd_newLinearGradientFill(twoColors(kRed, kBlue), kGradientPlace));
    // The square spans 6.9 to 58.1 (32.5 minus and plus 25.6), so pixel 2 lies before its start
    // and takes the first colour, as pixel 62 takes the last.
    EXPECT_EQ(color(2, 9), kRed);
    EXPECT_TRUE(near(color(32, 9), 0xFF800080, 2));
    EXPECT_TRUE(near(color(48, 9), 0xFF3000CF, 2));  // 41.6 / 51.2 of the way
    EXPECT_EQ(color(62, 9), kBlue);

    fillCanvas(dd_newRadialGradientFill(twoColors(kWhite, kBlack), kGradientPlace));
    EXPECT_TRUE(near(color(32, 32), kWhite));
    // Pixel centre (38.5, 24.5) lies 6 right of and 8 above (32.5, 32.5), a distance of 10; 255 *
    // (1 - 10 / 25.6) is 155, or 9B.
    EXPECT_TRUE(near(color(38, 24), 0xFF9B9B9B, 2));  // 10 / 25.6 of the way
    EXPECT_EQ(color(2, 2), kBlack);
}

TEST_F(Drawing, BitmapsClampOrTileAndFollowTheInstance) {
    const BitmapSource bitmap = checker();
    fillCanvas(dd_newClippedBitmapFill(&bitmap, kCheckerPlace));
    EXPECT_EQ(color(4, 4), kRed);
    EXPECT_TRUE(near(color(8, 4), 0xFF808000));
    EXPECT_EQ(color(36, 4), kGreen);

    TestShape tiled(dd_newTiledBitmapFill(&bitmap, kCheckerPlace), 0, 0, kSide, kSide);
    draw(tiled);
    // The tile repeats every 16 pixels: column 36 is 32 + 4, red again, and row 28 is 16 + 12, the
    // lower row.
    EXPECT_EQ(color(36, 4), kRed);
    EXPECT_EQ(color(36, 28), kBlue);
    draw(tiled, at(8, 0));
    EXPECT_EQ(color(36, 28), kWhite);
}

TEST_F(Drawing, BrokenFillsPaintNothing) {
    const BitmapSource noImage;
    for (const _ddFill& fill :
         {_ddFill{}, dd_newTiledBitmapFill(&noImage, {}), dd_newClippedBitmapFill(nullptr, {}),
          dd_newLinearGradientFill(dd_newGradient(), {}), dd_newRadialGradientFill(nullptr, {})}) {
        fillCanvas(fill);
    }
    TestShape stray;
    ddShape_addFill(stray, dd_newSolidFill(kRed));
    // (0, 1) names the first fill in the other tests; (0, 2) lies past the one fill this shape has
    // and (-9, 1) before it, so neither side gets a fill.
    ddShape_setRightFill(stray, 0, 2);
    ddShape_setLeftFill(stray, -9, 1);
    addBox(stray, 0, 0, 20, 20);
    draw(stray);
    EXPECT_EQ(color(9, 9), 0U);
}

TEST_F(Drawing, LinesScaleAndLieOverTheFillsOfTheirStyleSet) {
    TestShape shape;
    ddShape_setLine(shape, 40, kBlue);
    useFill(shape, dd_newSolidFill(kRed));
    addBox(shape, 5, 5, 20, 20);
    ddShape_newPath(shape);
    useFill(shape, dd_newSolidFill(kGreen));
    addBox(shape, 15, 15, 25, 25);
    draw(shape, dd_makeScalingMatrix(2048, 2048), {.bMult = 128});

    // The box edge at 5 lands on 10 at double scale, and the line covers pixels 8 to 11 around it,
    // so its width is scaled too. The blue multiplier 128 / 256 takes FF to 7F.
    for (const auto& [x, wanted] : {std::pair(7, 0U), {8, 0xFF00007F}, {11, 0xFF00007F}, {12, kRed}}) {
        EXPECT_EQ(color(x, 20), wanted) << x;
    }
    // A square corner would be solid here: the pixel centre (8.5, 8.5) is 2.1 pixels from the
    // corner at (10, 10), just over the half width of 2.
    EXPECT_NEAR(alphaOf(color(8, 8)), 80, 30) << "a round corner";
    EXPECT_EQ(color(40, 35), kGreen);
    EXPECT_EQ(color(50, 45), 0U) << "the second style set has no line";
}

TEST_F(Drawing, AFillOfSeveralStyleSetsIsPaintedOnce) {
    TestShape shape(dd_newSolidFill(0x80FF0000), 0, 0, 5, 5);
    ddShape_newPath(shape);
    // The second path uses the fill added for the first. Painting the whole fill once per style
    // set would lay the half-transparent red down twice and raise its alpha to about C0.
    ddShape_setRightFill(shape, 0, 1);
    addBox(shape, 10, 0, 15, 5);
    draw(shape);
    EXPECT_EQ(color(2, 2), 0x80FF0000);
    EXPECT_EQ(color(12, 2), 0x80FF0000);
}

TEST_F(Drawing, ColourTransformsReachFillsAndGlyphsAlike) {
    TestShape glyph;
    ddShape_setRightFill(glyph, 0, 1);
    addBox(glyph, 0, 0, 5, 5);
    ddShapeInstance_setGlyphColor(glyph.instance(), kRed);

    // Multipliers are out of 256 and results are held to 0 to 255. In the fourth case red is 255 *
    // -256 / 256 + 255 = 0, green 0 + 999 becomes 255, and alpha 255 * 64 / 256 is about 40 hex.
    const std::pair<_ddCXform, uint32_t> cases[] = {
        {{.aMult = 128}, 0x80FF0000}, {{.rMult = 128, .bAdd = 40}, 0xFF800028},
        {{.aMult = 300}, kRed},       {{.rMult = -256, .aMult = 64, .rAdd = 255, .gAdd = 999}, 0x4000FF00},
        {{.aMult = -20}, 0},          {{}, kRed},
    };
    for (const auto& [cx, wanted] : cases) {
        ddRender_clear(render);
        fillCanvas(dd_newSolidFill(kRed), cx);
        EXPECT_TRUE(near(color(2, 2), wanted));
        ddRender_clearRect(render, dd_makePixelRect(0, 0, 9, 9));
        DrawTextShapeInstance(glyph.instance(), {}, cx, render);
        EXPECT_TRUE(near(color(2, 2), wanted));
    }
}

TEST_F(Drawing, GlyphsOfOneShapeKeepTheirOwnColours) {
    TestShape glyph;
    ddShape_setLeftFill(glyph, 0, 1);
    addBox(glyph, 0, 0, 5, 5);
    const ShapeInstancePtr other = dd_newShapeInstance(glyph);
    ddShapeInstance_setGlyphColor(glyph.instance(), kRed);
    ddShapeInstance_setGlyphColor(other.get(), 0x800000FF);
    DrawTextShapeInstance(glyph.instance(), at(0, 0), {}, render);
    DrawTextShapeInstance(other.get(), at(10, 0), {}, render);
    DrawTextShapeInstance(glyph.instance(), at(20, 0), {}, render);
    EXPECT_EQ(color(2, 2), kRed);
    EXPECT_EQ(color(12, 2), 0x800000FF);
    EXPECT_EQ(color(22, 2), kRed);
}

TEST_F(Drawing, NestedMasksGiveBackTheirSoftEdges) {
    TestShape outer(dd_newSolidFill(kBlack), 0, 0, 20.5, 30), inner(dd_newSolidFill(kBlack), 10, 0, 30, 10);
    beginMask(outer);
    beginMask(inner);
    fillCanvas(dd_newSolidFill(kRed));
    // The masks overlap in x from 10 to 20.5 and in y from 0 to 10. Pixel 20 is half covered by
    // the outer one. Each of the three pixels joined by OR is missed by one mask, so all must be
    // 0.
    EXPECT_EQ(color(15, 5), kRed);
    EXPECT_TRUE(near(color(20, 5), 0x80FF0000));
    EXPECT_EQ(color(5, 5) | color(25, 5) | color(15, 15), 0U);

    ddRender_disableMask(render);
    // This mask lies off the canvas and hides everything, so the one begun inside it has nothing
    // to show. Taking both off must bring back the outer mask with its half-covered column.
    beginMask(inner, at(500, 0));
    beginMask(inner);
    ddRender_disableMask(render);
    ddRender_disableMask(render);
    fillCanvas(dd_newSolidFill(kGreen));
    EXPECT_EQ(color(5, 15), kGreen);
    EXPECT_TRUE(near(color(20, 15), 0x8000FF00));
    EXPECT_EQ(color(25, 15), 0U);

    ddRender_disableMask(render);
    // One call more than there are masks left, which must do nothing.
    ddRender_disableMask(render);
    draw(inner, at(30, 40));
    EXPECT_EQ(color(50, 45), kBlack) << "what served as a mask still paints";
}

TEST_F(Drawing, AMaskIsTheUnionOfItsFillsAndMayBeMaskedItself) {
    TestShape both(dd_newSolidFill(kBlack), 0, 0, 20, 20), band(dd_newSolidFill(kBlack), 0, 0, kSide, 10);
    useFill(both, dd_newSolidFill(kBlack));
    addBox(both, 10, 0, 30, 20);
    ddRender_beginSubmitMask(render);
    // The band masks the mask being submitted: it cuts the union of the two boxes, 30 wide and 20
    // high, down to 10 rows, and comes off before the submission ends.
    beginMask(band);
    draw(both);
    ddRender_disableMask(render);
    ddRender_endSubmitMask(render);

    fillCanvas(dd_newSolidFill(kRed));
    for (const int x : {5, 15, 25}) EXPECT_EQ(color(x, 5), kRed) << x;
    EXPECT_EQ(color(35, 5) | color(15, 15), 0U);
    ddRender_disableMask(render);
    // Skia counts from 1, so 1 means that each save made for the masks has been restored.
    EXPECT_EQ(render->canvas->getSaveCount(), 1);
}

TEST_F(Drawing, AMaskOfSeveralShapesLetsThroughWhatAnyOfThemCovers) {
    TestShape left(dd_newSolidFill(kBlack), 0, 0, 20.5, 10), right(dd_newSolidFill(kBlack), 15, 0, 40.5, 10);
    TestShape far(dd_newSolidFill(kBlack), 500, 0, 510, 10);
    ddRender_beginSubmitMask(render);
    for (TestShape* shape : {&left, &far, &right}) draw(*shape);
    ddRender_endSubmitMask(render);
    fillCanvas(dd_newSolidFill(kRed));
    for (const int x : {5, 18, 20, 35}) EXPECT_EQ(color(x, 5), kRed) << x;
    EXPECT_TRUE(near(color(40, 5), 0x80FF0000));
    EXPECT_EQ(color(45, 5) | color(10, 15), 0U);
    ddRender_disableMask(render);

    // A mask whose only outline lies outside the image hides everything.
    ddImage_clear(canvas.image(), 0);
    beginMask(far);
    fillCanvas(dd_newSolidFill(kRed));
    EXPECT_EQ(color(5, 5), 0U);
    ddRender_disableMask(render);
    EXPECT_EQ(render->canvas->getSaveCount(), 1);
}

TEST_F(Drawing, AMaskWithoutOutlinesHidesAllUnlessAPieceHasNone) {
    TestShape left(dd_newSolidFill(kBlack), 0, 0, 20, 10);
    const struct {
        bool outlined;
        bool unoutlined;
        uint32_t inside;
        uint32_t outside;
    } kCases[] = {
        {false, false, 0, 0},
        {false, true, kRed, kRed},
        {true, true, kRed, 0},
        {true, false, kRed, 0},
    };
    // Nothing submitted hides all, and a piece without an outline shows all if alone; once there
    // is an outline, it decides. Each row clears the image and takes its mask off again, so that
    // it can't affect the next.
    for (const auto& expected : kCases) {
        ddImage_clear(canvas.image(), 0);
        ddRender_beginSubmitMask(render);
        if (expected.unoutlined) ddRender_addUnoutlinedMaskPiece(render);
        if (expected.outlined) draw(left);
        ddRender_endSubmitMask(render);
        fillCanvas(dd_newSolidFill(kRed));
        const int index = static_cast<int>(&expected - kCases);
        EXPECT_EQ(color(5, 5), expected.inside) << "row " << index;
        EXPECT_EQ(color(45, 5), expected.outside) << "row " << index;
        ddRender_disableMask(render);
        EXPECT_EQ(render->canvas->getSaveCount(), 1);
    }
    // A piece without an outline counts for its own mask only.
    ddImage_clear(canvas.image(), 0);
    ddRender_beginSubmitMask(render);
    ddRender_addUnoutlinedMaskPiece(render);
    ddRender_beginSubmitMask(render);
    ddRender_endSubmitMask(render);
    ddRender_endSubmitMask(render);
    fillCanvas(dd_newSolidFill(kRed));
    EXPECT_EQ(color(5, 5), 0U);
    ddRender_disableMask(render);
    ddRender_disableMask(render);
    EXPECT_EQ(render->canvas->getSaveCount(), 1);
}

TEST_F(Drawing, OnlyDirtyPixelsAreCleared) {
    ddImage_clear(canvas.image(), kRed);
    // The second rectangle runs in x from -5 to 2.1 and in y from 0 to 1. Pixel 2 is only touched,
    // yet cleared whole; pixel 3 and row 1 are left. The last one reaches past the canvas.
    const ddUpdateList list{{ddInvalidRect, {px(-5), px(2.1), 0, px(1)}, dd_makePixelRect(60, 60, 99, 99)}};
    // The image given here has no pixels and is destroyed at the end of the statement; the render
    // has to keep its old target, which the checks below read.
    RenderInit(render, dd_newImageFromBuffer(nullptr, 9, 36, 9).get());
    ddRender_ClipRect(render, &list);
    ddRender_clear(render);
    EXPECT_EQ(color(2, 0) | color(63, 63), 0U);
    EXPECT_EQ(color(3, 0) & color(0, 1) & color(59, 63), kRed);
}

TEST_F(Drawing, ASlowZoomGrowsEvenWhileItMoves) {
    TestShape box(dd_newSolidFill(kRed), 0, 0, 30, 30);
    // Each step adds 1/1024 to the scale, which moves the far edge by 30/1024 of a pixel. Changes
    // that small must add up: the box ends 60 pixels wide and covers pixel 58, though it began at
    // 30.
    for (int step = 0; step <= 1024; ++step) {
        const _ddMatrix m{1024 + step, 0, 0, 1024 + step, step / 3, 0};
        ddShapeInstance_getUpdateList2(box.instance(), nullptr, m);
        draw(box, m);
    }
    EXPECT_EQ(color(58, 58), kRed);
}

/// The next matrix of a shape that rests, creeps, moves, mirrors, turns and zooms.
_ddMatrix wander(_ddMatrix m, std::mt19937& random) {
    const auto between = [&](double low, double high) { return low + (high - low) * (random() % 1000) / 1000; };
    switch (random() % 6) {
        case 0: return {m.a + 1, m.b, m.c, m.d + 1, m.tx, m.ty};
        case 1: return {m.a, m.b, m.c, m.d, px(between(0, kSide)), px(between(0, kSide))};
        case 2: return {-m.a, -m.b, m.c, m.d, m.tx, m.ty};
        case 3: return {m.a, m.b, -m.c, -m.d, m.tx, m.ty};
        case 4: return ddMatrix_rotate({px(between(0.1, 1.2)), 0, 0, px(between(0.1, 1.2)), m.tx, m.ty}, between(0, 6));
        default: return m;
    }
}

TEST_F(Drawing, DirtyRectanglesGiveTheFrameDrawnWhole) {
    TestShape shapes[] = {twoToneBlob(kRed, 0x800000FF), twoToneBlob(kGreen, kBlack), twoToneBlob(kBlue, kWhite)};
    for (TestShape& shape : shapes) {
        ddShape_moveTo(shape, px(3), px(20));
        ddShape_setLine(shape, 300, 0xC0FFFF00);
        ddShape_curveTo(shape, px(10), px(-10), px(15), px(20));
        ddShape_setLine(shape, 1, kBlack);
        ddShape_lineTo(shape, px(44), px(44));
    }
    _ddMatrix matrices[std::size(shapes)];
    TestCanvas whole(kSide, kSide);
    std::mt19937 random(4);
    for (int frame = 0; frame < 400; ++frame) {
        ddUpdateList dirty;
        for (size_t i = 0; i < std::size(shapes); ++i) {
            if (random() % 3 == 0) matrices[i] = wander(matrices[i], random);
            _ddShapeInstance* instance = shapes[i].instance();
            // The first goes the way of a morph.
            if (i == 0) ddShapeInstance_getUpdateList(instance, &dirty, matrices[i], instance->bounds);
            // Every shape reports its change before anything is drawn, because the clip needs the
            // full list and a shape that moves uncovers others where it was.
            if (i != 0) ddShapeInstance_getUpdateList2(instance, &dirty, matrices[i]);
        }
        ddRender_ClipRect(render, &dirty);
        ddRender_clear(render);
        ddRender_clear(whole.render());
        for (size_t i = 0; i < std::size(shapes); ++i) {
            if (ddUpdateList_intersectsRect(&dirty, shapes[i].instance()->bounds)) draw(shapes[i], matrices[i]);
            DrawShapeInstance(shapes[i].instance(), matrices[i], {}, whole.render());
        }
        ASSERT_EQ(countDifferentPixels(canvas.image(), whole.image()), 0) << "frame " << frame;
    }
}

TEST_F(Drawing, ExtremeShapesAndMatricesDoNoHarm) {
    const int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, -1024, -1, 0, 1, px(20), INT32_MAX - 1, INT32_MAX};
    std::mt19937 random(5);
    // The values sit at the ends of the range and around zero, so that sums, products and
    // inversions in the drawing code meet overflow, zero scales and empty boxes.
    const auto any = [&] { return extremes[random() % std::size(extremes)]; };
    const auto anyMatrix = [&] { return _ddMatrix{any(), any(), any(), any(), any(), any()}; };
    std::vector<uint32_t> row(kSide);
    for (int round = 0; round < 60; ++round) {
        TestShape shape;
        useFill(shape, dd_newRadialGradientFill(twoColors(kRed, kBlue), anyMatrix()));
        ddShape_setLine(shape, any(), kGreen);
        ddShape_lineTo(shape, any(), any(), any(), any());
        ddShape_curveTo(shape, any(), any(), any(), any());
        ddShape_lineTo(shape, 0, 0);
        ddUpdateList dirty;
        for (const _ddMatrix& m : {anyMatrix(), at(0, 0), dd_makeTranslationMatrix(any(), any())}) {
            ddShapeInstance_getUpdateList(shape.instance(), &dirty, m, ddShape_getDrawnBounds(shape, m));
            ddShapeInstance_hitTest(ddMatrix_invert(m), shape.instance(), any(), any(), nullptr);
            ddEdgeList* edges = shape.instance()->edgeList.get();
            // The span asked for is far wider than the image and the 64 entries of `row`, so it
            // has to be cut to fit before anything is written.
            ddEdgeList_renderScanline(edges, 5, INT32_MIN, INT32_MAX, canvas.image(), {}, {}, row);
            ddEdgeList_strokeEdges(edges, canvas.image(), {}, ddImage_getRect(canvas.image()), {});
            ddRender_ClipRect(render, &dirty);
            draw(shape, m);
        }
    }
    // A scanline has to hand `row` back zeroed, since Rasterizer passes the same buffer from one
    // row to the next.
    EXPECT_EQ(row, std::vector<uint32_t>(kSide));
}

TEST(Adapter, IsChosenBySdkLevel) {
    for (const auto& [level, version] :
         {std::pair(13, "2_1"), {14, "4_0"}, {15, "4_0"}, {16, "4_1"}, {17, "4_1"}, {18, "4_3"}, {23, "4_3"}}) {
        EXPECT_EQ(skiaAdapterName(level), std::string("libQuillbyPorts_") + version + ".so");
    }
}

TEST(Adapter, NothingIsDrawnUntilItIsLoaded) {
    // Runs in a child process, because the first frame is blank only while the library isn't
    // loaded, and earlier tests may have loaded it. The && fixes the order: a frame, the load,
    // then a frame with the same render.
    const auto drawBeforeAndAfterLoading = [] {
        TestShape box(dd_newSolidFill(kRed), 0, 0, 1, 1);
        const ImagePtr image = dd_newImage(1, 1);
        _ddRender render;
        RenderInit(&render, image.get());
        const auto frame = [&] {
            ddRender_saveCanvas(&render);
            ddRender_clear(&render);
            DrawShapeInstance(box.instance(), {}, {}, &render);
            ddRender_restoreCanvas(&render);
            return ddImage_getPixel(image.get(), 0, 0);
        };
        return frame() == 0 && SkiaInterface_initQuillbyPortsLib(13) && frame() == kRed;
    };
    exitTestsRunAfresh();
    EXPECT_EXIT(std::_Exit(drawBeforeAndAfterLoading() ? 0 : 1), testing::ExitedWithCode(0), "");
}

class Rasterizer : public Drawing {
protected:
    // Brings the instance's edges up to date for `m`, then resets the list, which is needed before
    // each pass over the rows. The list still belongs to the shape, so the shape must outlive the
    // pointer.
    static ddEdgeList* edgesOf(TestShape& shape, const _ddMatrix& m = {}) {
        ddShapeInstance_updateVertexList(shape.instance(), m, false);
        ddEdgeList_reset(shape.instance()->edgeList.get());
        return shape.instance()->edgeList.get();
    }
    void rasterize(TestShape& shape, const _ddMatrix& m = {}, const _ddCXform& cx = {}) {
        ddEdgeList* edges = edgesOf(shape, m);
        ddImage_clearBlack(canvas.image());
        for (int y = 0; y < kSide; ++y) ddEdgeList_renderScanline(edges, y, 0, kSide, canvas.image(), cx, {}, row);
    }
    void rasterizeFill(_ddFill fill, const _ddCXform& cx = {}) {
        TestShape box(std::move(fill), -9, -9, 99, 99);
        rasterize(box, {}, cx);
    }

    std::vector<uint32_t> row = std::vector<uint32_t>(kSide);
};

TEST_F(Rasterizer, CoversByExactAreaAndLeavesNoSeam) {
    TestShape shape;
    useFill(shape, dd_newSolidFill(kRed));
    addLines(shape, {{0, 0}, {4, 2}, {0, 2}, {0, 0}});
    addBox(shape, 0, 4, 2.25, 5);
    useFill(shape, dd_newSolidFill(kBlue));
    addBox(shape, 2.25, 4, 5, 5);
    rasterize(shape);
    // The slanted edge is y = x / 2. In pixel (0, 0) it leaves 1/4 uncovered, so alpha is 3/4 of
    // 256, C0; in pixel (1, 0) 1/4 is covered, giving 40; pixel (2, 0) isn't touched.
    EXPECT_EQ(color(0, 0), 0xC0FF0000);
    EXPECT_EQ(color(1, 0), 0x40FF0000U);
    EXPECT_EQ(color(2, 0), 0U);
    EXPECT_EQ(color(1, 1), kRed);
    EXPECT_TRUE(near(color(2, 4), 0xFF4000BF));
    // Red covers 1/4 of the pixel and blue 3/4. Blended one over the other they would give 1 - 3/4
    // * 1/4, about CF; the coverages have to be added to reach FF.
    EXPECT_EQ(alphaOf(color(2, 4)), 255);
}

TEST_F(Rasterizer, AgreesWithTheRendererButForEdgePixels) {
    TestShape blob = twoToneBlob(kRed, 0x800000FF);
    std::mt19937 random(6);
    _ddMatrix m = at(-10, 5);
    int painted = 0;
    for (int round = 0; round < 30; ++round, m = wander(m, random)) {
        rasterize(blob, m);
        TestCanvas other(kSide, kSide);
        DrawShapeInstance(blob.instance(), m, {}, other.render());
        for (int y = 1; y < kSide - 1; ++y) {
            for (int x = 1; x < kSide - 1; ++x) {
                const uint32_t wanted = other.colorAt(x, y);
                bool interior = true;
                // The offsets i % 3 - 1 and i / 3 - 1 walk the 3 by 3 block around the pixel. The
                // two pictures are compared only where that block has a single colour, as each
                // smooths edges in its own way.
                for (int i = 0; i < 9; ++i) interior &= other.colorAt(x + i % 3 - 1, y + i / 3 - 1) == wanted;
                if (!interior) continue;
                ASSERT_EQ(color(x, y), wanted) << x << ", " << y << " in round " << round;
                painted += wanted != 0;
            }
        }
    }
    EXPECT_GT(painted, 1000) << "the blob must be in view for this to show anything";
}

TEST_F(Rasterizer, PaintsEveryKindOfFill) {
    rasterizeFill(dd_newSolidFill(kRed), {.gAdd = 255});
    EXPECT_EQ(color(63, 0), 0xFFFFFF00);

    rasterizeFill(dd_newLinearGradientFill(twoColors(kRed, kBlue, 128), kGradientPlace));
    EXPECT_EQ(color(31, 9), kRed);
    EXPECT_EQ(color(33, 9), kBlue);
    rasterizeFill(dd_newRadialGradientFill(twoColors(kRed, kBlue, 128), kGradientPlace));
    // Half the radius is 12.8. Pixel (32, 44) is 12 from the middle and still red; (22, 42) is
    // 14.1 away and already blue.
    EXPECT_EQ(color(32, 44), kRed);
    EXPECT_EQ(color(22, 42), kBlue);

    BitmapSource bitmap = checker();
    rasterizeFill(dd_newClippedBitmapFill(&bitmap, kCheckerPlace));
    EXPECT_EQ(color(36, 4), kGreen);
    const _ddCXform darker{.rMult = 128};
    rasterizeFill(dd_newTiledBitmapFill(&bitmap, kCheckerPlace), darker);
    EXPECT_EQ(color(36, 4), 0xFF7F0000);

    bitmap.next = std::make_unique<BitmapSource>(checker());
    // Marks the copy as made for `darker`. Its pixels are full red, not 7F, so the check shows
    // whether the transform is applied a second time.
    bitmap.next->cxform = darker;
    rasterizeFill(dd_newTiledBitmapFill(&bitmap, kCheckerPlace), darker);
    EXPECT_EQ(color(36, 4), kRed) << "a copy made for the transform is used as it is";
}

TEST_F(Rasterizer, MasksFillsAndLines) {
    TestShape content, maskShape(dd_newSolidFill(kBlack), 0, 0, 10.5, 30);
    ddShape_setLine(content, 128, kBlue);
    useFill(content, dd_newSolidFill(kRed));
    addBox(content, 2.5, 3, 20, 20);
    std::vector<uint8_t> mask(kMaskBufferWidth * kSide);
    ddEdgeList* edges = edgesOf(content);
    ddEdgeList* maskEdges = edgesOf(maskShape);
    for (int y = 0; y < kSide; ++y) {
        // Fills the mask buffer as it goes, one row for each y, and the stroking below reads it,
        // so this loop must come first.
        ddEdgeList_renderMaskedScanline(edges, maskEdges, y, 0, kSide, canvas.image(), {}, mask, row);
    }
    // Only rows 0 to 14 are stroked, so the bottom line at y = 20 leaves no trace at (6, 20).
    ddEdgeList_strokeEdges(edges, canvas.image(), {}, dd_makePixelRect(0, 0, kSide, 15), mask);

    EXPECT_EQ(color(9, 9), kRed);
    EXPECT_TRUE(near(color(10, 9), 0x80FF0000));
    EXPECT_EQ(color(2, 9), kBlue);
    EXPECT_TRUE(near(color(6, 2), 0x800000FF)) << "a line between two rows";
    EXPECT_EQ(color(11, 9) | color(15, 2) | color(6, 20), 0U);

    const ImagePtr outer = dd_newImage(4, 1, true);
    // `maskShape` covers columns 0 to 10, but the outer mask admits only entry 2, and columns past
    // its width of 4 count as hidden. A value of 1 is enough to let the full 255 through.
    outer->pixels[2] = 1;
    std::vector<uint8_t> inner(kMaskBufferWidth);
    ddEdgeList_renderMaskBuffer(edgesOf(maskShape), 0, 0, kSide, inner, outer.get());
    EXPECT_EQ(inner[2], 255);
    EXPECT_EQ(std::ranges::count(inner, 0), kMaskBufferWidth - 1);
}

}  // namespace
