/*
 * Compares region arithmetic with a bitset that holds one bit for each pixel of a 12 by 12 square,
 * then checks a clipped path and a very large region against results worked out by hand. pixelsOf
 * and regionOf convert between the two forms. The random test carries one region through all its
 * steps, so a wrong result also reaches the steps after it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bitset>
#include <random>

#include "platform/skia/drawing.h"

namespace {

using Op = SkRegion::Op;

constexpr int kSide = 12;
using Pixels = std::bitset<kSide * kSide>;

Pixels pixelsOf(const SkRegion& region) {
    Pixels pixels;
    for (int i = 0; i < kSide * kSide; ++i) pixels[i] = region.contains(i % kSide, i / kSide);
    return pixels;
}

SkRegion regionOf(const Pixels& pixels) {
    SkRegion region;
    for (int i = 0; i < kSide * kSide; ++i) {
        if (pixels[i]) region.op({i % kSide, i / kSide, i % kSide + 1, i / kSide + 1}, Op::kUnion);
    }
    return region;
}

TEST(SkRegion, OperationsAgreeWithSetsAndEqualSetsAreEqualRegions) {
    std::mt19937 engine(1);
    const auto edge = [&] { return static_cast<int32_t>(engine() % (kSide + 1)); };
    SkRegion region;
    Pixels expected;
    for (int step = 0; step < 1500; ++step) {
        SkRegion other;
        for (unsigned count = engine() % 12; count > 0; --count) other.op({edge(), edge(), edge(), edge()}, Op::kUnion);
        const auto op = static_cast<Op>(engine() % 3);
        const Pixels operand = pixelsOf(other);
        expected = op == Op::kUnion ? expected | operand : op == Op::kIntersect ? expected & operand : operand;

        ASSERT_EQ(region.op(other, op), expected.any());
        ASSERT_EQ(pixelsOf(region), expected);
        // The same set built pixel by pixel must compare equal, so a region's form may not depend
        // on the operations that led to it.
        ASSERT_TRUE(region == regionOf(expected));
        ASSERT_EQ(region.getBounds(), regionOf(expected).getBounds());
    }
}

TEST(SkRegion, APathIsCutToTheClip) {
    SkRegion region({-4, 1, 9, 9});
    EXPECT_TRUE(region.setPath(polygon({{0, 0}, {3.8f, 0}, {0, 3.8f}}), region));
    // The clip cuts off row 0. At the middle of row 1 the slanted side is at x = 3.8 - 1.5 = 2.3,
    // which takes in the pixel centres 0.5 and 1.5; in row 2 it is at 1.3, which leaves one pixel,
    // and in row 3 at 0.3, which leaves none.
    EXPECT_THAT(std::vector(region.rects().begin(), region.rects().end()),
                testing::ElementsAre(SkIRect{0, 1, 2, 2}, SkIRect{0, 2, 1, 3}));
}

TEST(SkRegion, TooManyRectanglesBecomeTheirBounds) {
    SkRegion grid;
    SkRegion columns;
    for (int i = 0; i < 4000; i += 2) {
        grid.op({0, i, 4000, i + 1}, Op::kUnion);
        columns.op({i, 0, i + 1, 4000}, Op::kUnion);
    }
    EXPECT_EQ(grid.rects().size(), 2000u);
    // Exactly, this union would take about 2000 rectangles in each of the 2000 rows between the
    // stripes, some four million.
    grid.op(columns, Op::kUnion);
    EXPECT_TRUE(grid == SkRegion({0, 0, 4000, 4000}));
}

}  // namespace
