/*
 * Checks vector shapes from their recorded outline to the forms derived from it: bounds, fills,
 * Skia paths, edge lists and hit tests. A TestShape owns a shape and its instance, and the
 * instance remembers its last placement between calls. Update lists and hit tests depend on that
 * memory, so the order of calls inside a test matters. Outlines are given in units of 1024 to the
 * pixel, line widths in twentieths of a pixel.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "graphics/skia_shape_builder.h"
#include "shapes.h"

namespace {

using testing::ElementsAre;

bool hits(_ddShapeInstance* instance, double x, double y, _ddShapeInstance* mask = nullptr) {
    return ddShapeInstance_hitTest(ddIdentityMatrix, instance, px(x), px(y), mask);
}

// Places the instance by asking for its update list with no list to fill. A hit test before any
// placement finds nothing.
_ddShapeInstance* placed(TestShape& shape, const _ddMatrix& m = {}) {
    ddShapeInstance_getUpdateList2(shape.instance(), nullptr, m);
    return shape.instance();
}

int contoursOf(const SkPath& path) { return static_cast<int>(std::ranges::count(path.verbs(), SkPath::Verb::kMove)); }

TEST(Shape, RecordsTheOutline) {
    TestShape shape;
    ddShape_setLeftFill(shape, 3, 0);
    ddShape_setRightFill(shape, 3, 2);
    // The last two arguments are the step of the line, and the record keeps its middle after its
    // end: 1000 less half of -1001, cut towards zero, is 1500, and 2000 - 1000 is 1000. The second
    // ddShape_end adds no record.
    ddShape_lineTo(shape, 1000, 2000, -1001, 2000);
    ddShape_end(shape);
    ddShape_end(shape);
    ASSERT_EQ(shape->records.size(), 4U);
    EXPECT_EQ(shape->records[0].values[0], kNoFill);
    EXPECT_EQ(shape->records[1].values[0], 4);
    EXPECT_THAT(shape->records[2].values, ElementsAre(1000, 2000, 1500, 1000));
    EXPECT_EQ(ddShape_getBounds(shape), (_ddRect{0, 1000, 0, 2000})) << "an outline starts at the origin";
}

TEST(Shape, BoundsFollowCurvesAndLines) {
    TestShape shape;
    ddShape_moveTo(shape, px(5000), 0);
    ddShape_curveTo(shape, px(5001), px(2), px(5002), 0);
    // The curve peaks halfway to its control point, at 1 pixel and not at 2, and the origin does
    // not count because the pen moved before drawing.
    EXPECT_EQ(ddShape_getBounds(shape), (_ddRect{px(5000), px(5002), 0, px(1)}));

    // The line starts where the pen already is, and only on that side of the shape.
    ddShape_setLine(shape, 20, kBlack);
    ddShape_lineTo(shape, px(5002), px(3));
    // The line is 1 pixel wide, so doubled it adds 1 on each side: x runs from -10004 - 1 on the
    // side of the line to -10000 at the bare start of the curve, and y from 0 - 1 to 6 + 1.
    EXPECT_EQ(ddShape_getDrawnBounds(shape, dd_makeScalingMatrix(-2048, 2048)),
              (_ddRect{px(-10005), px(-10000), px(-1), px(7)}));
}

TEST(Fill, MorphsBlendFillsOfOneType) {
    const _ddFill red = dd_newSolidFill(kRed), blue = dd_newSolidFill(kBlue);
    const _ddFill start = dd_newLinearGradientFill(twoColors(kRed, kBlack, 100), at(0, 0));
    const _ddFill end = dd_newLinearGradientFill(twoColors(kBlue, kWhite, 200), at(8, 0));
    _ddFill solid = ddFill_copy(red), gradient = ddFill_copy(start);

    ddFill_interpolate(&solid, &red, &end, 0x8000);
    EXPECT_EQ(solid.color, kRed);
    ddFill_interpolate(&solid, &red, &blue, 0x8000);
    // Each end contributes its half cut down to 127, so alpha comes to 127 + 127 = 0xFE.
    EXPECT_EQ(solid.color, 0xFE7F007F);

    ddFill_interpolate(&gradient, &start, &end, 0x8000);
    EXPECT_EQ(gradient.matrix, at(4, 0));
    // The second colour moves to (100 + 200) / 2 = 150, so 151 reads the blend of black and white
    // and 149 still that of red and blue. The check on start below shows that the copied fill has
    // a gradient of its own.
    EXPECT_EQ(ddGradient_getColor(gradient.gradient.get(), 151 * 256), 0xFE7F7F7F);
    EXPECT_EQ(ddGradient_getColor(gradient.gradient.get(), 149 * 256), 0xFE7F007F);
    EXPECT_EQ(start.gradient->entries[0].color, kRed);
}

TEST(Fill, GradientsKeepStepsAndReadRamps) {
    const GradientPtr gradient = twoColors(kRed, kGreen, 0);
    ddGradient_add(gradient.get(), kBlue, 128);
    ddGradient_add(gradient.get(), kWhite, 128);
    ASSERT_EQ(gradient->entries.size(), 3U);
    EXPECT_EQ(ddGradient_getColor(gradient.get(), 0x7FFF), kGreen);

    gradient->entries[0].ramp = {1, 2, 3};
    gradient->entries[0].rampStep = 16;
    // Position 0x1000 is 16, one rampStep into the ramp, which gives its second colour. 0x7FFF is
    // 127, seven steps in, and past the end the last colour holds.
    EXPECT_EQ(ddGradient_getColor(gradient.get(), 0x1000), 2U);
    EXPECT_EQ(ddGradient_getColor(gradient.get(), 0x7FFF), 3U);
}

TEST(Fill, ThemesMapFromTheMoviesOwnColours) {
    _ddFill solid = dd_newSolidFill(0x80FF0000);
    _ddFill gradient = dd_newRadialGradientFill(twoColors(kRed, kWhite), {});
    const uint32_t keys[] = {0x00FF0000, kGreen}, first[] = {kGreen, kBlack}, second[] = {kBlue, kBlack};
    // The first theme turns red into green, which is itself a key. Were the second theme applied
    // to that result, it would give black; blue shows that it starts from the original red. Keys
    // match without regard to alpha, which the solid fill keeps.
    for (const ThemeColors& theme : {ThemeColors(keys, first), ThemeColors(keys, second)}) {
        ddFill_ThemeChange(&solid, theme);
        ddFill_ThemeChange(&gradient, theme);
    }
    EXPECT_EQ(solid.color, 0x800000FF);
    EXPECT_EQ(gradient.gradient->entries[0].color, kBlue);
    EXPECT_EQ(gradient.gradient->entries[1].color, kWhite);
}

TEST(ShapeBuilder, ReversesTheOutlineOfALeftFill) {
    TestShape shape;
    ddShape_setLeftFill(shape, ddShape_addFill(shape, dd_newSolidFill(kRed)), 1);
    ddShape_setLine(shape, 30, kBlue);
    ddShape_lineTo(shape, px(4), 0);
    ddShape_curveTo(shape, px(5), px(5), 0, px(4));
    ddShape_lineTo(shape, 0, 0);

    const SkiaShapePtr master = SkiaShapeBuilder::BuildSkiaShape(shape, false);
    using enum SkPath::Verb;
    EXPECT_TRUE(std::ranges::equal(master->fillPath(0).verbs(), std::array{kMove, kLine, kQuad, kLine}));
    // The outline was drawn to (4, 0) first, and the path runs the other way round, with the curve
    // swapping its ends but keeping its control point.
    const SkPoint points[] = {{0, 0}, {0, 4}, {5, 5}, {4, 0}, {0, 0}};
    EXPECT_TRUE(std::ranges::equal(master->fillPath(0).points(), points));
    EXPECT_EQ(master->subShapes().at(0).strokes.at(0).width, 1.5F);

    const SkiaShapePtr mask = SkiaShapeBuilder::BuildSkiaShape(shape, true);
    EXPECT_TRUE(mask->getShaderAndMat().empty());
    EXPECT_TRUE(mask->subShapes().at(0).strokes.empty());
}

TEST(ShapeBuilder, JoinsPiecesInAnyOrderAndDropsWhatDoesNotClose) {
    constexpr int kPieces = 20'000;
    std::vector<std::pair<int, int>> pieces;
    for (int i = 0; i < kPieces; ++i) pieces.emplace_back(i, (i + 1) % kPieces);
    // No other piece touches the far end of a spur, so it can never close and must leave no trace
    // in the path. The height of a point follows from its number alone, so pieces that share a
    // point meet exactly.
    for (int i = 0; i < kPieces; i += 10) pieces.emplace_back(i, kPieces + i);  // spurs
    std::mt19937 random(2);
    std::shuffle(pieces.begin(), pieces.end(), random);

    TestShape shape;
    useFill(shape, dd_newSolidFill(kRed));
    for (auto [from, to] : pieces) {
        if (random() % 2) std::swap(from, to);
        ddShape_moveTo(shape, from, from % 7);
        ddShape_lineTo(shape, to, to % 7);
    }
    const SkiaShapePtr master = SkiaShapeBuilder::BuildSkiaShape(shape, false);
    const SkPath& path = master->fillPath(0);
    EXPECT_EQ(contoursOf(path), 1);
    ASSERT_EQ(path.points().size(), kPieces + 1U);
    EXPECT_EQ(path.points().front(), path.points().back());
}

TEST(ShapeInstance, ReportsWhereItWasAndWhereItIs) {
    TestShape box(dd_newSolidFill(kRed), 0, 0, 10, 10);
    // Each call gets a fresh list, while the instance carries its last place on to the next. A
    // move from 0 to 2 overlaps and merges into one rectangle of 14 pixels; a move to 50 reports
    // the old and the new place apart.
    const auto dirtyAfter = [&](const _ddMatrix& m) {
        ddUpdateList list;
        ddShapeInstance_getUpdateList2(box.instance(), &list, m);
        return list.rects;
    };
    EXPECT_THAT(dirtyAfter(at(0, 0)), ElementsAre(dd_makePixelRect(-1, -1, 12, 12)));
    EXPECT_THAT(dirtyAfter(at(0, 0)), ElementsAre());
    EXPECT_THAT(dirtyAfter(at(2, 0)), ElementsAre(dd_makePixelRect(-1, -1, 14, 12)));
    EXPECT_THAT(dirtyAfter(at(50, 0)), ElementsAre(dd_makePixelRect(1, -1, 12, 12), dd_makePixelRect(49, -1, 12, 12)));
    EXPECT_EQ(dirtyAfter(ddEmptyMatrix).size(), 2U);
    EXPECT_THAT(dirtyAfter(ddEmptyMatrix), ElementsAre()) << "a shape scaled to nothing rests too";
}

TEST(ShapeInstance, EdgesFollowASlowZoomThatAlsoMoves) {
    TestShape box(dd_newSolidFill(kRed), 0, 0, 100, 100);
    for (int step = 0; step <= 1024; ++step) {
        // Each step changes the scale by one unit, which ddMatrix_compare alone takes for
        // unchanged. If those steps were simply dropped, the edge would stay near 100 pixels. One
        // unit of scale shifts it by 100 units, which is the tolerance below.
        ddShapeInstance_updateVertexList(box.instance(), {1024 + step, 0, 0, 1024 + step, step, 0}, false);
    }
    EXPECT_NEAR(box.instance()->bounds.ymax, px(200), 100);
}

TEST(EdgeList, StoresEdgesDownwardAndInOrder) {
    TestShape shape;
    useFill(shape, dd_newSolidFill(kRed));
    addLines(shape, {{0, 9}, {0, 1}, {4, 1}});
    ddShape_newPath(shape);
    ddShape_curveTo(shape, 2560, 0, 2560, 2560);
    ddShape_curveTo(shape, 2560, 5121, 0, 5121);

    const EdgeListPtr list = dd_newEdgeList(shape.instance(), {});
    ASSERT_EQ(list->sets.size(), 2U);
    const ddEdge& upward = list->sets[0].edges.at(0);
    EXPECT_EQ(std::tuple(upward.y0, upward.y1, upward.swapped, upward.fillA, upward.fillB),
              std::tuple(px(1), px(9), true, kNoFill, 0));
    // A level edge is stored one unit high.
    EXPECT_EQ(list->sets[0].edges.at(1).y1, px(1) + 1);
    // The first curve is 2560 units high and stays whole; the second, at 2561, is split in two.
    EXPECT_EQ(list->sets[1].edges.size(), 3U) << "only the second curve is too long for one edge";

    ddEdgeList_adjustPos(list.get(), px(10));
    EXPECT_EQ(ddEdgeList_getBounds(list.get()), (_ddRect{px(10), px(14), 0, px(9)}));
    EXPECT_FALSE(ddEdgeList_IsRect(list.get()));
}

TEST(EdgeList, MovesAndMirrorsGiveTheEdgesOfARebuild) {
    TestShape moved(dd_newSolidFill(kRed), 1, 2, 30, 17), rebuilt(dd_newSolidFill(kRed), 1, 2, 30, 17);
    const auto summary = [](const ddEdgeList* list) {
        std::vector<std::array<int32_t, 6>> edges;
        for (const ddEdge& e : list->sets[0].edges) {
            if (!e.level) edges.push_back({e.x0, e.y0, e.x1, e.y1, e.fillA, e.fillB});
        }
        return std::tuple(edges, ddEdgeList_getBounds(list), ddEdgeList_IsRect(list));
    };
    std::mt19937 random(3);
    const auto either = [&] { return random() % 2 ? 2048 : -2048; };
    for (int step = 0; step < 50; ++step) {
        const _ddMatrix m{either(), 0, 0, either(), px(random() % 99), px(random() % 99)};
        ddShapeInstance_updateVertexList(moved.instance(), m, false);
        // One instance is updated from step to step, while the other gets a new list each time, so
        // any drift in the moved edges would show. Level edges are left out of the comparison.
        ASSERT_EQ(summary(moved.instance()->edgeList.get()), summary(dd_newEdgeList(rebuilt.instance(), m).get()));
        ASSERT_EQ(moved.instance()->bounds, rebuilt.instance()->bounds);
    }
}

TEST(EdgeList, EndlessCurvesMakeABoundedNumberOfEdges) {
    TestShape shape;
    for (int i = 0; i < 2000; ++i) ddShape_curveTo(shape, INT32_MAX, INT32_MIN, i % 2 ? INT32_MIN : 0, INT32_MAX);
    // That allows fewer than 150 edges a curve on average, even with coordinates at the ends of
    // the range.
    EXPECT_LT(dd_newEdgeList(shape.instance(), {})->sets[0].edges.size(), 300'000U);
}

TEST(HitTest, TheOutlineDecides) {
    TestShape blob = twoToneBlob(kRed, kBlue);
    for (const double left : {0.0, -25.0}) {
        _ddShapeInstance* instance = placed(blob, at(left, 0));
        EXPECT_TRUE(hits(instance, left + 10, 20));
        EXPECT_TRUE(hits(instance, left + 31, 15));
        EXPECT_TRUE(hits(instance, left + 31, 18)) << "on the row of a level edge";
        EXPECT_FALSE(hits(instance, left + 26, 15)) << "in the hole";
        EXPECT_FALSE(hits(instance, left + 5, 4)) << "in a corner of the bounds";
        EXPECT_FALSE(hits(instance, left + 35, 36));
    }
    // This maps x to 40 - x, so the hole seen at 26 above now lies at 14.
    _ddShapeInstance* mirrored = placed(blob, {-1024, 0, 0, 1024, px(40), 0});
    EXPECT_TRUE(hits(mirrored, 26, 15));
    EXPECT_FALSE(hits(mirrored, 14, 15));
}

TEST(HitTest, MapsThePointAndHonoursTheMask) {
    TestShape box(dd_newSolidFill(kRed), 0, 0, 1000, 1000), mask(dd_newSolidFill(kRed), 0, 0, 5, 20);
    EXPECT_FALSE(hits(box.instance(), 5, 5)) << "not placed yet";
    const _ddMatrix tiny = dd_makeScalingMatrix(16, 16);
    // The matrix maps the point before the test: at 16 / 1024 the point 900 becomes about 14,
    // inside a box that shrinks to about 15.6 pixels. The two checks below use the same placement,
    // and 8 lies inside the box but outside the mask.
    EXPECT_TRUE(ddShapeInstance_hitTest(tiny, placed(box, tiny), px(900), px(900), nullptr));
    EXPECT_TRUE(hits(box.instance(), 3, 3, placed(mask)));
    EXPECT_FALSE(hits(box.instance(), 8, 3, placed(mask)));
}

}  // namespace
