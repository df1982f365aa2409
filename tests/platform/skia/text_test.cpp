// Which face is the default depends on the system, so these tests hold for any.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "platform/skia/drawing.h"
#include "skia/sk_color_matrix_filter.h"

namespace {

SkPaint textPaint(float size) {
    SkPaint paint = smoothPaint();
    paint.setTextSize(size);
    return paint;
}

/// The text in a cell of its own metrics, with a margin all around.
SkBitmap cellOf(std::u16string_view text, float size, int margin = 0) {
    const SkPaint paint = textPaint(size);
    const SkPaint::FontMetrics metrics = paint.getFontMetrics();
    const int width = static_cast<int>(std::ceil(paint.measureText(text))) + 2 * margin;
    const int height = static_cast<int>(std::ceil(metrics.descent - metrics.ascent)) + 2 * margin;
    const SkBitmap cell = newBitmap(width, height, SkBitmap::Config::kA8);
    // The ascent is negative, so subtracting it puts the baseline below the top margin by the
    // height of the face.
    SkCanvas(cell).drawText(text, static_cast<float>(margin), static_cast<float>(margin) - metrics.ascent, paint);
    return cell;
}

// Measured in whole pixels: a pixel of alpha 255 counts as 1 and one of alpha 51 as 0.2.
double inkOf(const SkBitmap& bitmap) {
    const std::vector<int> alphas = alphasOf(bitmap);
    return std::accumulate(alphas.begin(), alphas.end(), 0) / 255.0;
}

TEST(SkText, GlyphsLieInTheCellThatTheMetricsGive) {
    for (const std::u16string_view text : {u"Hg", u"宠物"}) {
        EXPECT_GT(inkOf(cellOf(text, 20)), 40);
        // Ink that fell outside the tight cell would be cut off there but caught by the margin of
        // 10, and the two sums would differ.
        EXPECT_NEAR(inkOf(cellOf(text, 20)), inkOf(cellOf(text, 20, 10)), 2);
    }
    EXPECT_EQ(textPaint(20).measureText(u"\r"), 0);
    EXPECT_GT(textPaint(20).measureText(u" "), 2);
}

TEST(SkText, OtherFacesSupplyWhatTheDefaultLacks) {
    // U+FFFF is a noncharacter, so its picture is the one drawn for text that no face supplies.
    const std::vector<int> missing = alphasOf(cellOf(u"\uFFFF", 20));
    // No one face of those that we install has both Chinese and Armenian.
    for (const std::u16string_view text : {u"宠", u"Ա", u"\U0001F600"}) EXPECT_NE(alphasOf(cellOf(text, 20)), missing);
    // Half of a surrogate pair is no character by itself and gets the same picture.
    EXPECT_EQ(alphasOf(cellOf(u"\xD83D", 20)), missing);
    EXPECT_FLOAT_EQ(textPaint(20).measureText(u"宠物"), 40);
}

TEST(SkText, InkIsThePaintsColourByCoverage) {
    // A pixel wholly inside a glyph shows the paint's colour; one on its edge the same colour, fainter.
    const auto matrixOf = [](std::initializer_list<float> diagonal, std::initializer_list<float> additions) {
        SkColorMatrixFilter::Matrix matrix{};
        for (size_t row = 0; row < 4; ++row) {
            // The matrix has four rows of five: a factor for each channel, then a constant. In the
            // last case below, red stays 255, green becomes 0 + 255, and alpha becomes 255 * 0.5,
            // which gives 0x80FFFF00.
            matrix[row * 5 + row] = diagonal.begin()[row];
            matrix[row * 5 + 4] = additions.begin()[row];
        }
        return std::make_shared<SkColorMatrixFilter>(matrix);
    };
    const struct {
        SkColor color;
        std::shared_ptr<SkColorMatrixFilter> filter;
        SkColor inside;
    } cases[] = {
        {0xFF2080C0, nullptr, 0xFF2080C0},
        {0x80FF0000, nullptr, 0x80FF0000},
        {0xFFFF0000, matrixOf({1, 1, 1, 0.5f}, {0, 255, 0, 0}), 0x80FFFF00},
    };
    for (const std::u16string_view text : {u"Hl", u"宠物"}) {
        for (const auto& [color, filter, inside] : cases) {
            SkPaint paint = textPaint(60);
            paint.setColor(color);
            paint.setColorFilter(filter);
            const SkBitmap bitmap = drawn(130, 80, [&](SkCanvas& canvas) { canvas.drawText(text, 5, 65, paint); });
            int whole = 0, edge = 0;
            for (const SkColor found : colorsOf(bitmap)) {
                // A pixel with the full alpha counts as wholly covered and must have the exact
                // colour. Pixels of alpha 40 or less are in neither count and their colour is not
                // compared.
                if (SkColorGetA(found) == SkColorGetA(inside)) {
                    ++whole;
                    EXPECT_EQ(found, inside);
                } else if (SkColorGetA(found) > 40) {
                    ++edge;
                    EXPECT_LT(SkColorGetA(found), SkColorGetA(inside));
                    for (const int shift : {0, 8, 16}) EXPECT_NEAR(found >> shift & 0xFF, inside >> shift & 0xFF, 6);
                }
            }
            // Without these minimums a bitmap with no text on it would pass, as the loop would
            // have nothing to compare.
            EXPECT_GT(whole, 200);
            EXPECT_GT(edge, 20);
        }
    }
}

TEST(SkText, LargeTextScalesLikeSmallText) {
    // Twice the size covers four times the area.
    EXPECT_NEAR(inkOf(cellOf(u"H物", 200)) / inkOf(cellOf(u"H物", 100)), 4, 0.02);
    // An infinite size is measured as the largest one allowed, whereas the sizes below, NaN among
    // them, must leave the bitmap empty.
    EXPECT_EQ(textPaint(INFINITY).measureText(u"H"), textPaint(SkPaint::kMaxTextSize).measureText(u"H"));
    for (const float size : {0.f, -5.f, NAN, 1e30f}) {
        const SkBitmap bitmap = drawn(8, 8, [&](SkCanvas& canvas) { canvas.drawText(u"H", 0, 8, textPaint(size)); });
        EXPECT_EQ(inkOf(bitmap), 0) << size;
    }
}

TEST(SkText, AGlyphIsTheSameAfterTheCacheHasTurnedOver) {
    const std::vector<int> before = alphasOf(cellOf(u"宠", 20));
    SkCanvas canvas(newBitmap(1, 1));
    // Three hundred different characters at another size go through the cache between the two
    // pictures. What lands on the one-pixel bitmap is not looked at.
    for (char16_t code = u'一'; code < u'一' + 300; ++code) canvas.drawText({&code, 1}, 0, 0, textPaint(100));
    EXPECT_EQ(alphasOf(cellOf(u"宠", 20)), before);
}

}  // namespace
