/*
 * Draws into a dynamic shape with pen commands and checks that each filled path is closed, by a
 * new move, by the end of the fill or by a rebuild. The tests read the shape's records back
 * through pointsOf, and openFills tells whether a fill is still under way. The second fill goes on
 * from where the first one left the pen, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "player/display/dynamic_shape.h"

namespace {

using Records = std::vector<std::pair<ShapeRecordType, std::pair<int, int>>>;

/// The points of the drawing, in pixels.
Records pointsOf(const ddDynamicShape* drawing) {
    Records points;
    for (const _ddShapeRecord& record : drawing->shape->records) {
        // Style and end records hold no points and are passed over.
        if (record.type != ShapeRecordType::Move && record.type != ShapeRecordType::Line) continue;
        // Coordinates are held in 1/1024 pixel, and the shift brings them back to whole pixels.
        points.push_back({record.type, {record.values[0] >> 10, record.values[1] >> 10}});
    }
    return points;
}

TEST(DrawingShape, AFillEndsWhereItsPathBegan) {
    using enum ShapeRecordType;
    const auto drawing = dd_newDynamicShape();
    ddDynamicShape_beginFill(drawing.get(), 0xFF0000, 255);
    ddDynamicShape_moveTo(drawing.get(), 10, 10);
    ddDynamicShape_lineTo(drawing.get(), 30, 10);
    ddDynamicShape_lineTo(drawing.get(), 30, 30);
    // A second path in the same fill: the first is closed, the fill stays open.
    ddDynamicShape_moveTo(drawing.get(), 50, 50);
    EXPECT_EQ(drawing->openFills, 1);
    ddDynamicShape_lineTo(drawing.get(), 60, 50);
    // This path returns to its start by itself, so ending the fill adds no further line.
    ddDynamicShape_lineTo(drawing.get(), 50, 50);
    ddDynamicShape_endFill(drawing.get());
    EXPECT_EQ(drawing->openFills, 0);
    EXPECT_EQ(pointsOf(drawing.get()), (Records{{Move, {10, 10}},
                                                {Line, {30, 10}},
                                                {Line, {30, 30}},
                                                {Line, {10, 10}},
                                                {Move, {50, 50}},
                                                {Line, {60, 50}},
                                                {Line, {50, 50}}}));

    // A rebuild in the middle of a fill ends it.
    ddDynamicShape_beginFill(drawing.get(), 0x00FF00, 255);
    // No move comes first, so the path begins at the pen, (50, 50), and the rebuild adds the line
    // back to there.
    ddDynamicShape_lineTo(drawing.get(), 70, 70);
    ddDynamicShape_build(drawing.get());
    EXPECT_EQ(drawing->openFills, 0);
    EXPECT_TRUE(drawing->instance);
    const Records points = pointsOf(drawing.get());
    EXPECT_EQ(Records(points.end() - 2, points.end()), (Records{{Line, {70, 70}}, {Line, {50, 50}}}));
}

}  // namespace
