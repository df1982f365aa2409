#include <gtest/gtest.h>

#include "graphics/color.h"
#include "player/characters/morph_shape.h"
#include "player/display/draw_morph.h"
#include "support/stage.h"

using namespace swf;

namespace {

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
