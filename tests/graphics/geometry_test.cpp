#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <numbers>
#include <random>

#include "graphics/clock.h"
#include "shapes.h"

namespace {

using testing::ElementsAre;
constexpr double kQuarterTurn = std::numbers::pi / 2;

TEST(Fixed, RoundsAsMoviesExpect) {
    EXPECT_EQ(fixed_mult(-1, 1), -1);
    EXPECT_EQ(fixed_divide(3072, 2048), 1536);
    EXPECT_EQ(fixed_divide(5, 0), 0);
    EXPECT_EQ(fixed_divide(INT32_MIN, -1), INT32_MAX);
    EXPECT_EQ(fixed_sqrt(4 * 1024), 2048);
    EXPECT_EQ(fixed_sqrt(99), 9 << 5);
    EXPECT_EQ(fixed_sqrt(UINT32_MAX), 0x1FFFE0);
}

TEST(Matrix, ClassifiesChanges) {
    const _ddMatrix old{2048, 100, -50, 1024, 7, 9};
    const std::pair<_ddMatrix, MatrixChange> cases[] = {
        {old, MatrixChange::Unchanged},
        {{2049, 99, -50, 1024, 7, 9}, MatrixChange::Unchanged},
        {{2049, 100, -50, 1024, 8, 9}, MatrixChange::Moved},
        {{2050, 100, -50, 1024, 7, 9}, MatrixChange::Reshaped},
        {{-2048, -100, -50, 1024, 0, 0}, MatrixChange::MirroredX},
        {{2048, 100, 50, -1024, 0, 0}, MatrixChange::MirroredY},
        {{-2048, -100, 50, -1024, 0, 0}, MatrixChange::MirroredXY},
        // A mirror that comes with a change of the other row is no mere mirror.
        {{-2048, -100, -50, 3000, 7, 9}, MatrixChange::Reshaped},
        {{512, 100, 50, -1024, 7, 9}, MatrixChange::Reshaped},
        {{INT32_MIN, INT32_MAX, INT32_MIN, INT32_MIN, 0, 0}, MatrixChange::Reshaped},
    };
    for (const auto& [now, change] : cases) {
        SCOPED_TRACE(testing::PrintToString(now));
        EXPECT_EQ(ddMatrix_compare(&old, &now), change);
        EXPECT_EQ(ddMatrix_isUnchanged(old, now), change == MatrixChange::Unchanged);
        EXPECT_EQ(ddMatrix_onlyDisplay(&old, &now), change <= MatrixChange::Moved);
    }
    EXPECT_EQ(ddMatrix_compare(&ddEmptyMatrix, &ddEmptyMatrix), MatrixChange::Rebuild);
    EXPECT_EQ(ddMatrix_compare(nullptr, &old), MatrixChange::Rebuild);

    const StageInfo resized{true, 0, {}};
    const StageInfo* before = std::exchange(gCurrentStage, &resized);
    EXPECT_EQ(ddMatrix_compare(&old, &old), MatrixChange::Rebuild);
    EXPECT_FALSE(ddMatrix_isUnchanged(old, old));
    gCurrentStage = before;
}

TEST(Matrix, CombinesInTheRightOrder) {
    const _ddMatrix turn = dd_makeRotationMatrix(kQuarterTurn);
    const _ddMatrix stretch{2048, 0, 0, 1024, px(3), 0};
    EXPECT_EQ(ddMatrix_multiply(turn, stretch), (_ddMatrix{0, -1024, 2048, 0, 0, px(3)}));
    EXPECT_EQ(ddMatrix_rotate(stretch, kQuarterTurn), (_ddMatrix{0, -1024, 2048, 0, px(3), 0}));
    EXPECT_EQ(ddMatrix_scale(turn, 2, 0.5F), (_ddMatrix{0, -512, 2048, 0, 0, 0}));
    EXPECT_EQ(ddMatrix_interpolate(turn, stretch, 0x14000), (_ddMatrix{512, -768, 768, 256, 768, 0}));
}

TEST(Matrix, InversesUndoTheMapping) {
    for (const _ddMatrix& m :
         {_ddMatrix{-2048, 0, 0, 512, 900, -70}, _ddMatrix{887, -512, 700, 1500, px(40), px(-9)}}) {
        int32_t x = px(12), y = px(-30);
        ddMatrix_apply(m, &x, &y);
        int32_t backX = x, backY = y;
        ddMatrix_apply_inverse(m, &backX, &backY);
        ddMatrix_apply(ddMatrix_invert(m), &x, &y);
        for (const int32_t error : {x - px(12), y - px(-30), backX - px(12), backY - px(-30)})
            EXPECT_NEAR(error, 0, 50);
    }
}

TEST(Matrix, SettersKeepTheSkewOfTheReference) {
    const _ddMatrix skewed{1024, -1024, 0, 1024, 5, 6};
    _ddMatrix m = skewed;
    ddMatrix_setRotation(&m, &m, 2, std::numbers::sqrt2, kQuarterTurn);
    EXPECT_EQ(m, (_ddMatrix{0, -1024, 2048, -1024, 5, 6}));

    const _ddMatrix turned = dd_makeRotationMatrix(kQuarterTurn);
    ddMatrix_setXScale(&m, &turned, 3, 0);
    ddMatrix_setYScale(&m, &turned, 0.5, 0);
    EXPECT_EQ(m, (_ddMatrix{0, -512, 3072, 0, 5, 6}));
}

TEST(Rect, IntersectsExactlyButMeetsOnWholePixels) {
    const _ddRect pixel{0, 1024, 0, 1024};
    EXPECT_EQ(ddRect_intersectRect(pixel, {1024, 2048, 0, 1024}), (_ddRect{1024, 1024, 0, 1024}));
    EXPECT_EQ(ddRect_intersectRect(pixel, {1025, 2048, 0, 1024}), ddInvalidRect);
    EXPECT_TRUE(ddRect_intersectsRect({0, 100, 0, 100}, {2000, 2100, 0, 100}));
    EXPECT_FALSE(ddRect_intersectsRect({0, 100, 0, 100}, {2048, 2100, 0, 100}));
    EXPECT_EQ(ddRect_integerRect({-1, 1, 1023, 1024}), (_ddRect{-1024, 1024, 0, 1024}));
    EXPECT_EQ(ddRect_setSize({10, 20, 30, 40}, 0, 5), (_ddRect{10, 20, 30, 35}));
    EXPECT_EQ(ddRect_XTurnMove({1, 2, 3, 4}, 10, 20), (_ddRect{8, 9, 23, 24}));
    EXPECT_EQ(ddRect_YTurnMove({1, 2, 3, 4}, 10, 20), (_ddRect{11, 12, 16, 17}));
    EXPECT_EQ(ddRect_XYTurnMove({1, 2, 3, 4}, 10, 20), (_ddRect{8, 9, 16, 17}));
}

TEST(Rect, EmptyStaysEmptyAndHugeStaysHuge) {
    const _ddMatrix huge{INT32_MAX, 0, 0, INT32_MIN, 0, 0};
    for (const _ddRect& r : {ddRect_integerRect({}), ddMatrix_applyRect(at(3, 4), {}), ddRect_displace({}, -5, 0),
                             ddMatrix_applyRect_inverse(at(3, 4), {}), ddRect_grow({}, 9), ddRect_setSize({}, 1, 1)}) {
        EXPECT_TRUE(ddRect_isEmpty(r));
    }
    EXPECT_TRUE(ddRect_isContainRect(ddRect_integerRect(ddMatrix_applyRect(huge, {px(-9), px(9), px(-9), px(9)})),
                                     dd_makePixelRect(-100'000, -100'000, 200'000, 200'000)));
    EXPECT_FALSE(ddRect_isEmpty(ddMatrix_applyRect(huge, {px(8), px(9), 0, 0})));
}

TEST(ColorTransform, AppliesAndComposes) {
    const _ddCXform invertRed{.rMult = -256, .rAdd = 255};
    const _ddCXform half{128, 128, 128, 128, 10, 0, 300, 0};
    EXPECT_EQ(ddCXform_apply(invertRed, 0xFFFF0102), 0xFF000102);
    EXPECT_EQ(ddCXform_apply(half, 0xFF804020), 0x7F4A20FFU);
    EXPECT_EQ(ddCXform_compose(invertRed, half), (_ddCXform{-128, 128, 128, 128, 245, 0, 300, 0}));
    EXPECT_EQ(ddCXform_applyPremultiplied({.rMult = 128}, 0x80804000), 0x80404000);
    EXPECT_EQ(ddColor_doScale(0xFF808080, 128), 0x7F404040U);
    EXPECT_EQ(alpha_blend(kBlue, 0x80FF0000), 0xFF7F007F);
}

TEST(ColorTransform, ABlendOfWhiteWithWhiteNeverOverflows) {
    for (uint32_t ratio = 0; ratio < 0x10000; ratio += 64) {
        ASSERT_GE(blueOf(ddColor_interpolate(kWhite, kWhite, ratio)), 253) << ratio;
    }
}

TEST(Clock, CountsWallClockMilliseconds) {
    const auto now = [] {
        return static_cast<int32_t>(std::chrono::system_clock::now().time_since_epoch() / std::chrono::milliseconds(1));
    };
    const int32_t before = now(), ticks = dd_getTicks(), after = now();
    EXPECT_GE(wrappingSubtract(ticks, before), 0);
    EXPECT_GE(wrappingSubtract(after, ticks), 0);
}

TEST(UpdateList, MergesIntoTheFirstSlotThatItMeets) {
    ddUpdateList list;
    ddUpdateList_includeRect(&list, ddInvalidRect);
    for (const int x : {0, 20, 40, 26}) ddUpdateList_includeRect(&list, dd_makePixelRect(x, 0, 1, 1));
    ddUpdateList_includeRect2(&list, dd_makePixelRect(22, 0, 3, 1));
    EXPECT_THAT(list.rects, ElementsAre(dd_makePixelRect(-1, -1, 3, 3), dd_makePixelRect(19, -1, 9, 3),
                                        dd_makePixelRect(39, -1, 3, 3), ddInvalidRect));
    EXPECT_EQ(ddUpdateList_containingRect(&list), dd_makePixelRect(-1, -1, 43, 3));

    ddUpdateList_constrainToRect(&list, {0, px(20.5), 0, px(50)});
    ddUpdateList_makeIntegerRects(&list);
    EXPECT_THAT(list.rects, ElementsAre(dd_makePixelRect(0, 0, 2, 2), dd_makePixelRect(19, 0, 2, 2)));
}

TEST(UpdateList, MeetsWhatItsRectanglesMeet) {
    const _ddRect slot{100, 3000, -2048, 1024};
    const ddUpdateList list{{ddInvalidRect, slot}};
    for (int32_t v = -5000; v < 5000; ++v) {
        for (const _ddRect& r : {_ddRect{v, v + 10, 0, 0}, _ddRect{200, INT32_MAX, v, v}}) {
            ASSERT_EQ(ddUpdateList_intersectsRect(&list, r), ddRect_intersectsRect(slot, r)) << v;
        }
    }
}

TEST(UpdateList, StaysShortAndCoversEverything) {
    std::mt19937 random(1);
    ddUpdateList list;
    std::vector<_ddRect> included;
    for (int i = 0; i < 1000; ++i) {
        included.push_back(dd_makePixelRect(random() % 100'000, random() % 100'000, 3, 3));
        ddUpdateList_includeRect(&list, included.back());
        ASSERT_LE(list.rects.size(), ddUpdateList::kMaxRects);
    }
    for (const _ddRect& r : included) {
        ASSERT_TRUE(
            std::ranges::any_of(list.rects, [&](const _ddRect& slot) { return ddRect_isContainRect(slot, r); }));
    }
}

}  // namespace
