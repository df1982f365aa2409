/*
 * Checks fixed-point numbers, matrices, rectangles, colour transforms, the clock and lists of
 * changed rectangles against worked values, with 1024 units to one and to one pixel. The inverse
 * mapping is tested at random instead: randomInverseCase draws a matrix and a point, the code
 * under test maps the point, and sideOfExact judges the answer with the integer sums of ExactSum.
 * The tests share one piece of global state, the current stage, and the test that replaces it puts
 * it back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <numbers>
#include <random>

#include "graphics/clock.h"
#include "shapes.h"

namespace {

using testing::ElementsAre;
constexpr double kQuarterTurn = std::numbers::pi / 2;

// A negative product rounds down, so -1 times 1 gives -1 and not 0. Division by zero gives 0, and
// INT32_MIN over -1, whose true quotient is 2^41, saturates. The root is the whole root of the raw
// number times 32, the root of 1024: 99 gives 9 * 32 = 288, and the fraction of 9.95 is lost.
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
    // Entries of the linear part may differ by one unit and still count as equal, but a
    // translation may not: 2049 against 2048 is Unchanged, while 8 against 7 in tx is Moved. A
    // mirror is recognised by its negated row even when the translation differs too.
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
    // With this stage in place even equal matrices answer Rebuild. The global now points to a
    // local, so it must be put back before the test ends; an ASSERT in between could return early
    // and leave it dangling.
    const StageInfo* before = std::exchange(gCurrentStage, &resized);
    EXPECT_EQ(ddMatrix_compare(&old, &old), MatrixChange::Rebuild);
    EXPECT_FALSE(ddMatrix_isUnchanged(old, old));
    gCurrentStage = before;
}

TEST(Matrix, CombinesInTheRightOrder) {
    const _ddMatrix turn = dd_makeRotationMatrix(kQuarterTurn);
    const _ddMatrix stretch{2048, 0, 0, 1024, px(3), 0};
    // The right factor acts first: x becomes 2x + 3 pixels, then the quarter turn sends it to y,
    // so the 3 pixels end up in ty. ddMatrix_rotate turns the linear part alone and leaves them in
    // tx, while ddMatrix_scale acts before the turn.
    EXPECT_EQ(ddMatrix_multiply(turn, stretch), (_ddMatrix{0, -1024, 2048, 0, 0, px(3)}));
    EXPECT_EQ(ddMatrix_rotate(stretch, kQuarterTurn), (_ddMatrix{0, -1024, 2048, 0, px(3), 0}));
    EXPECT_EQ(ddMatrix_scale(turn, 2, 0.5F), (_ddMatrix{0, -512, 2048, 0, 0, 0}));
    // Just the low 16 bits of the ratio count: 0x14000 acts as 0x4000, a quarter, so a is 2048 / 4
    // = 512 and b is -1024 * 3 / 4 = -768.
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

/// An exact sum of products of 64-bit integers, in limbs of 32 bits: an oracle for the inverse mapping that shares none
/// of its wide arithmetic, and that runs where the compiler has no integer wider than 64 bits.
class ExactSum {
public:
    // Splits both magnitudes into halves of 32 bits and spreads the four partial products over
    // neighbouring limbs, each part with the sign of the whole product. For -3 and 2^32 the sole
    // non-zero part is 3 at i = 0, j = 1, so limb 1 drops by 3.
    ExactSum& add(int64_t p, int64_t q) {
        const bool negative = (p < 0) != (q < 0);
        const uint64_t u = magnitudeOf(p), v = magnitudeOf(q);
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) {
                const uint64_t product = (u >> 32 * i & kLow) * (v >> 32 * j & kLow);
                addToLimb(i + j, product & kLow, negative);
                addToLimb(i + j + 1, product >> 32, negative);
            }
        }
        return *this;
    }

    /// -1, 0 or 1.
    int sign() const {
        std::array<int64_t, 5> limbs = limbs_;
        // Carries upwards on a copy, so the sum itself stays as it was. The shift rounds down and
        // the mask leaves a remainder from 0 to 2^32 - 1, so afterwards a negative sum shows in
        // the top limb alone: -1 borrows through each limb and ends with -1 on top.
        for (size_t i = 0; i + 1 < limbs.size(); ++i) {
            limbs[i + 1] += limbs[i] >> 32;
            limbs[i] &= kLow;
        }
        if (limbs.back() != 0) return limbs.back() < 0 ? -1 : 1;
        return std::ranges::any_of(limbs, [](int64_t limb) { return limb != 0; }) ? 1 : 0;
    }

private:
    static constexpr uint64_t kLow = 0xFFFFFFFF;
    // Negating as unsigned also works for INT64_MIN, whose magnitude 2^63 fits no int64_t.
    static uint64_t magnitudeOf(int64_t value) { return value < 0 ? 0 - static_cast<uint64_t>(value) : value; }
    void addToLimb(int index, uint64_t part, bool negative) {
        limbs_[index] += negative ? -static_cast<int64_t>(part) : static_cast<int64_t>(part);
    }

    /// Limb i weighs 2^(32 i). Until sign() carries, each holds any sum of parts below 2^32.
    std::array<int64_t, 5> limbs_{};
};

/// Where `got` lies from the exact coordinate 1024 (p u + q v) / determinant: 0 within half a unit, else the side.
int sideOfExact(int32_t got, int64_t p, int64_t u, int64_t q, int64_t v, int64_t determinant) {
    // 2 |determinant| (got - exact), in exact integers.
    const int64_t sign = determinant < 0 ? -1 : 1;
    ExactSum excess;
    excess.add(2 * int64_t{got} * sign, determinant).add(-2048 * p * sign, u).add(-2048 * q * sign, v);
    // Half a unit is |determinant| in this scale, and add() changes its object, so each bound is
    // tried on a copy. A tie passes either way: with p = u = 1, q = 0 and a determinant of 2048
    // the exact value is 0.5, and got = 1 leaves 4096 - 2048 - 2048 = 0. The determinant must not
    // be zero, which the caller settles first.
    if (ExactSum(excess).add(-1, determinant * sign).sign() > 0) return 1;
    if (ExactSum(excess).add(1, determinant * sign).sign() < 0) return -1;
    return 0;
}

/// Random matrices of every kind that content and fits make, and points near them and far.
struct InverseCase {
    _ddMatrix m;
    int32_t x, y;
};

InverseCase randomInverseCase(std::mt19937_64& random) {
    const auto within = [&](int64_t low, int64_t high) {
        return static_cast<int32_t>(std::uniform_int_distribution<int64_t>(low, high)(random));
    };
    const auto any = [&] { return within(INT32_MIN, INT32_MAX); };
    const auto factor = [&] { return std::ldexp(std::uniform_real_distribution(0.5, 1.0)(random), within(-8, 12)); };
    _ddMatrix m;
    switch (within(0, 5)) {
        case 0: {
            const double angle = std::uniform_real_distribution(-4.0, 4.0)(random);
            m = ddMatrix_rotate(dd_makeScalingMatrix(doubleToFixed(factor()), doubleToFixed(factor())), angle);
            m.b += within(-3000, 3000);
            break;
        }
        case 1: m = dd_makeScalingMatrix(within(100, 9216), 0), m.d = m.a; break;
        case 2: m = {within(-16, 16), within(-16, 16), within(-16, 16), within(-16, 16)}; break;
        case 3: m = {any(), any(), any(), any()}; break;
        case 4: {
            // A determinant of 1 in 2^20 beside large terms: the quotients reach 2^64 and overflow.
            const int32_t k = within(-46340, 46340), j = within(-46340, 46340);
            m = {1, k, j, 1 + k * j};
            break;
        }
        default: {
            // Nearly singular: the determinant is small beside its products, and the quotients overflow.
            const int32_t reach = within(0, 1) ? 1 << 20 : 1 << 30;
            m = {within(1, reach), within(-reach, reach), within(-reach, reach), 0};
            // The first entry is at least 1, so the division is defined. With a = 10, b = 7 and c
            // = 5 the quotient is 3, and an offset of 1 gives d = 4 and a determinant of 40 - 35 =
            // 5.
            m.d = clampToInt32(int64_t{m.b} * m.c / m.a + within(-2, 2));
        }
    }
    const bool farOff = within(0, 3) == 0;
    m.tx = farOff ? any() : within(-(1 << 24), 1 << 24);
    m.ty = farOff ? any() : within(-(1 << 24), 1 << 24);
    const auto coordinate = [&](int32_t near) {
        switch (within(0, 3)) {
            case 0: return any();
            case 1: return within(0, 1) ? kMaxCoordinate : -kMaxCoordinate;
            default: {
                const int64_t reach = int64_t{1} << within(0, 32);
                return clampToInt32(int64_t{near} + within(-reach, reach));
            }
        }
    };
    return {m, coordinate(m.tx), coordinate(m.ty)};
}

/// The point that the inverse gives is the exact rational one rounded to the nearest unit, at any factors, saturated
/// to the coordinates; a singular matrix gives the origin. A rectangle maps as its corners do.
TEST(Matrix, InverseIsTheExactOneRoundedToNearest) {
    std::mt19937_64 random(29);
    int misses = 0;
    std::string first;
    for (int i = 0; i < 20'000; ++i) {
        const auto [m, x, y] = randomInverseCase(random);
        int32_t gotX = x, gotY = y;
        ddMatrix_apply_inverse(m, &gotX, &gotY);
        // Everything is widened before the arithmetic: x - tx can need 33 bits, and -m.b would
        // overflow for INT32_MIN.
        const int64_t determinant = int64_t{m.a} * m.d - int64_t{m.b} * m.c;
        const int64_t dx = int64_t{x} - m.tx, dy = int64_t{y} - m.ty;
        // At a limit the exact value may lie further out, so side -1 is right at kMaxCoordinate
        // and side 1 at -kMaxCoordinate.
        const auto nearestOrSaturated = [](int32_t got, int side) {
            return side == 0 || (got == kMaxCoordinate && side < 0) || (got == -kMaxCoordinate && side > 0);
        };
        const bool right =
            determinant == 0 ? gotX == 0 && gotY == 0
                             : nearestOrSaturated(gotX, sideOfExact(gotX, m.d, dx, -int64_t{m.b}, dy, determinant)) &&
                                   nearestOrSaturated(gotY, sideOfExact(gotY, m.a, dy, -int64_t{m.c}, dx, determinant));
        const _ddRect spot{x, x, y, y};
        if (right && (ddRect_isEmpty(spot) || ddMatrix_applyRect_inverse(m, spot) == _ddRect{gotX, gotX, gotY, gotY}))
            continue;
        if (misses++ == 0) {
            first = testing::PrintToString(m) + " at " + std::to_string(x) + "," + std::to_string(y) + " gives " +
                    std::to_string(gotX) + "," + std::to_string(gotY);
        }
    }
    EXPECT_EQ(misses, 0) << "the first: " << first;
}

TEST(Matrix, SettersKeepTheSkewOfTheReference) {
    const _ddMatrix skewed{1024, -1024, 0, 1024, 5, 6};
    _ddMatrix m = skewed;
    // Read as columns, the x axis of skewed is (1, 0) and its y axis (-1, 1), 135 degrees apart.
    // The turn and the new lengths give (0, 2) and (-1, -1), still 135 degrees apart, and the
    // translation stays. Here m is both target and reference.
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
    // Both count as widened to whole pixels: 0 to 100 covers 0 to 1024, and 2000 to 2100 covers
    // 1024 to 3072, so they touch. A start at 2048 leaves a gap.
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
    // Both x edges land far outside 32 bits, as 8 pixels are 2^13 units and the factor is about
    // 2^21. The result must still not count as empty.
    EXPECT_FALSE(ddRect_isEmpty(ddMatrix_applyRect(huge, {px(8), px(9), 0, 0})));
}

TEST(ColorTransform, AppliesAndComposes) {
    const _ddCXform invertRed{.rMult = -256, .rAdd = 255};
    const _ddCXform half{128, 128, 128, 128, 10, 0, 300, 0};
    EXPECT_EQ(ddCXform_apply(invertRed, 0xFFFF0102), 0xFF000102);
    EXPECT_EQ(ddCXform_apply(half, 0xFF804020), 0x7F4A20FFU);
    // The right transform acts first: red becomes -(r / 2 + 10) + 255, hence the 245. The blue
    // offset stays 300, since clamping waits until a colour is transformed.
    EXPECT_EQ(ddCXform_compose(invertRed, half), (_ddCXform{-128, 128, 128, 128, 245, 0, 300, 0}));
    EXPECT_EQ(ddCXform_applyPremultiplied({.rMult = 128}, 0x80804000), 0x80404000);
    EXPECT_EQ(ddColor_doScale(0xFF808080, 128), 0x7F404040U);
    EXPECT_EQ(alpha_blend(kBlue, 0x80FF0000), 0xFF7F007F);
}

TEST(ColorTransform, ABlendOfWhiteWithWhiteNeverOverflows) {
    for (uint32_t ratio = 0; ratio < 0x10000; ratio += 64) {
        // Truncating the two parts may cost a unit or two of 255, whereas a channel that
        // overflowed would wrap to a small value.
        ASSERT_GE(blueOf(ddColor_interpolate(kWhite, kWhite, ratio)), 253) << ratio;
    }
}

TEST(Clock, CountsWallClockMilliseconds) {
    const auto now = [] {
        return static_cast<int32_t>(std::chrono::system_clock::now().time_since_epoch() / std::chrono::milliseconds(1));
    };
    // The declarators run from left to right, so ticks is read between the other two. Milliseconds
    // since the epoch exceed 32 bits, so the order is judged by wrapping differences.
    const int32_t before = now(), ticks = dd_getTicks(), after = now();
    EXPECT_GE(wrappingSubtract(ticks, before), 0);
    EXPECT_GE(wrappingSubtract(after, ticks), 0);
}

TEST(UpdateList, MergesIntoTheFirstSlotThatItMeets) {
    ddUpdateList list;
    ddUpdateList_includeRect(&list, ddInvalidRect);
    for (const int x : {0, 20, 40, 26}) ddUpdateList_includeRect(&list, dd_makePixelRect(x, 0, 1, 1));
    // This rectangle bridges the slots at 19 to 22 and 25 to 28, which become 19 to 28, and the
    // fourth slot stays in the list as ddInvalidRect.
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
        // Steps of one unit cross each pixel border around the slot, and INT32_MAX leaves no room
        // for rounding up to a whole pixel. The invalid slot in front must not count.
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
        // One slot must hold the whole rectangle; cover pieced together from two slots would not
        // pass.
        ASSERT_TRUE(
            std::ranges::any_of(list.rects, [&](const _ddRect& slot) { return ddRect_isContainRect(slot, r); }));
    }
}

}  // namespace
