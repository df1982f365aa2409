// Static texts, text fields and the variables that those show.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "graphics/color.h"
#include "player/text/text_layout.h"
#include "support/stage.h"

using namespace script;
using namespace swf;

namespace {

/// The pixels that have any ink.
struct Ink {
    // The limits start inside out, so the first inked pixel replaces all four, and an image
    // without ink compares equal to Ink{}.
    int left = INT32_MAX;
    int right = -1;
    int top = INT32_MAX;
    int bottom = -1;
    bool operator==(const Ink&) const = default;
};

// Scans the whole image and counts a pixel as ink when its colour, alpha included, is not 0. Both
// ends are inclusive.
Ink inkOf(const Stage& stage) {
    Ink ink;
    for (int y = 0; y < ddImage_getHeight(stage.image()); ++y) {
        for (int x = 0; x < ddImage_getWidth(stage.image()); ++x) {
            if (stage.colorAt(x, y) == 0) continue;
            ink = {std::min(ink.left, x), std::max(ink.right, x), std::min(ink.top, y), std::max(ink.bottom, y)};
        }
    }
    return ink;
}

// The field is named "t" because the expression t below finds it by that name.
MovieBuilder movieWith(const EditText& field) {
    MovieBuilder movie;
    movie.place(1, movie.editText(field), {.name = "t"});
    return movie;
}

/// A wrapping field in which two lines of 12 pixels show at a time.
MovieBuilder twoLineField() { return movieWith({.bounds = {0, 0, 90, 24}, .wordWrap = true}); }

// Holds only the actions that look the name up. They run on whichever stage is given them, so one
// constant serves all the tests.
const Expr t = var("t");

TEST(StaticText, AGlyphThatTheFontLacksLeavesTheOthersInPlace) {
    MovieBuilder movie;
    Font font = blockFont("ab");
    font.glyphs[1].outline = {};
    const Id fontId = movie.font(font);
    movie.place(1, movie.text({{fontId, "aba", 10, kRed, Point{0, 10}}, {fontId, "a", 20, kBlue}}),
                {.matrix = at(5, 20)});
    Stage stage(movie);
    stage.frame();
    // The matrix and the run's own offset put the baseline at y 30 and the start at x 5. With
    // blocks as wide as the font size, the glyphs cover 5 to 15, 15 to 25 and 25 to 35, and the
    // probes hit their middles. The second run has no position, so it goes on from 35 on the same
    // baseline, 20 pixels high.
    EXPECT_EQ(stage.colorAt(10, 25), kRed);
    EXPECT_EQ(stage.colorAt(20, 25), 0U);
    EXPECT_EQ(stage.colorAt(30, 25), kRed);
    EXPECT_EQ(stage.colorAt(50, 12), kBlue);
}

TEST(TextLayout, BreaksLines) {
    CFont font;
    ddFontInit(&font);
    // Digits are all of one width, so a line holds four and a half of them in any font.
    const _ddFontLattice digit = dd_newFontLattice(&font, 20, u'0');
    const int lineWidth = ddFontLattice_getGlyphAdvance(&digit) * 9 / 2 - kFixedOne;
    // A space that breaks a line stays on it when it fits, as in "12 345", and gets no cell after
    // four digits, as in "1234 5". In the row with the pound sign the break comes before that
    // sign, so the comma does not begin a line. Without wrapping only CR and LF break.
    const struct {
        std::u16string text;
        bool wraps;
        std::u16string shown;
        // Can exceed the number of bars: a trailing break opens a line that has no cell, so
        // "\r\r1\r" shows three bars but has 4 lines.
        int lines;
    } kCases[] = {
        {u"", true, u"", 1},
        {u"1\r\r2", true, u"|1||2", 3},
        {u"\r\r1\r", true, u"|||1", 4},
        {u"12 345", true, u"|12 |345", 2},
        {u"123456", true, u"|1234|56", 2},
        {u"1234 5", true, u"|1234|5", 2},
        {u"1234 \r5", true, u"|1234|5", 2},
        {u"123\u00A3,", true, u"|123|\u00A3,", 2},
        {u"123456\r7", false, u"|123456|7", 2},
        {u"123456\r\r7", false, u"|123456||7", 3},
        {u"1\n2\n3", true, u"|1|2|3", 3},
        {u"1\r\n2\n\n3\n\r4", true, u"|1|2||3||4", 6},
        {u"\n\n1\n", true, u"|||1", 4},
        {u"1234 \n5", true, u"|1234|5", 2},
        {u"1234 \r\n5", true, u"|1234|5", 2},
        {u"123456\n7\r\n8", false, u"|123456|7|8", 3},
        {u"\u00011\u00012\r\u00013", true, u"|12|3", 2},
    };
    for (const auto& expected : kCases) {
        TextLayout layout;
        layOutText(&layout, expected.text, {&font, 20, lineWidth, expected.wraps});
        // Each line that a cell is drawn on begins with a bar, so an empty line is a bar alone.
        std::u16string shown;
        int line = -1;
        for (const TextLayout::Cell& cell : layout.cells) {
            for (; line < cell.line; ++line) shown += u"|";
            // The last character is a bar exactly when the loop above has just moved to this
            // cell's line. The row number comes from the element's address, which works because
            // the loop binds by reference.
            EXPECT_EQ(cell.startsLine(), shown.back() == u'|') << "row " << &expected - kCases;
            shown += cell.lattice.code;
        }
        EXPECT_EQ(shown, expected.shown) << "row " << &expected - kCases;
        EXPECT_EQ(layout.lines, expected.lines) << "row " << &expected - kCases;
    }
}

/// Each cell as its character, its line and its place on the line, and then the layout's figures.
std::string describe(const TextLayout& layout) {
    std::string described;
    for (const TextLayout::Cell& cell : layout.cells) {
        described += std::to_string(cell.lattice.code) + "@" + std::to_string(cell.line) + ":" +
                     std::to_string(cell.position) + " ";
    }
    // The widest line and the pen are included because a character without a cell could still
    // shift them.
    return described + "lines " + std::to_string(layout.lines) + " widest " + std::to_string(layout.widestLine) +
           " pen " + std::to_string(layout.penX);
}

TEST(TextLayout, ACharacterWithoutAGlyphChangesNoLine) {
    CFont font;
    ddFontInit(&font);
    const _ddFontLattice digit = dd_newFontLattice(&font, 20, u'0');
    const int digitWidth = ddFontLattice_getGlyphAdvance(&digit);
    const std::u16string withoutGlyphs = u"\t\u0001";
    // The comparison below rests on these two having no advance, so the test ends here if the font
    // gives them one.
    for (const char16_t unit : withoutGlyphs) {
        const _ddFontLattice cell = dd_newFontLattice(&font, 20, unit);
        ASSERT_EQ(ddFontLattice_getGlyphAdvance(&cell), 0) << int{unit};
    }

    // Lines that four digits fill exactly, and lines that hold four and a half.
    const int lineWidths[] = {4 * digitWidth, digitWidth * 9 / 2 - kFixedOne};
    std::vector<std::u16string> texts = {u"\r\rA",  u"1234",       u"1234\r5", u"12345678", u"1234 5",
                                         u"1\r\n2", u"123\u00A3,", u"12,3456", u"\r\n\n1"};
    // The fixed seed and plain remainders give the same texts on every run and platform, while the
    // results of the standard distributions may differ between libraries.
    std::mt19937 random(25);
    // The space stands twice, to be drawn twice as often as any other character.
    const std::u16string alphabet = u"0123456789  ,.\r\n\u00A3W";
    for (int round = 0; round < 200; ++round) {
        std::u16string text(random() % 16, u' ');
        for (char16_t& unit : text) unit = alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }

    for (const std::u16string& text : texts) {
        // Each one at every place, and then a handful at random places.
        std::vector<std::u16string> inserted;
        // The end of the text counts as a place too, so even an empty text gets one insertion. The
        // two characters take turns.
        for (size_t at = 0; at <= text.size(); ++at) {
            inserted.push_back(text.substr(0, at) + withoutGlyphs[at % 2] + text.substr(at));
        }
        std::u16string scattered = text;
        for (int count = 0; count < 5; ++count) {
            // Adds 1 to 3 copies at a time, so runs of such characters occur as well, also at the
            // very end.
            scattered.insert(random() % (scattered.size() + 1), 1 + random() % 3, withoutGlyphs[random() % 2]);
        }
        inserted.push_back(scattered);

        for (const int lineWidth : lineWidths) {
            for (const bool wraps : {true, false}) {
                const LayoutRules rules{&font, 20, lineWidth, wraps};
                // The plain text's layout is the standard; its cells, line count, widest line and
                // pen must all come out the same with the extra characters in.
                TextLayout expected;
                layOutText(&expected, text, rules);
                for (const std::u16string& other : inserted) {
                    TextLayout laidOut;
                    layOutText(&laidOut, other, rules);
                    ASSERT_EQ(describe(laidOut), describe(expected))
                        << "text " << testing::PrintToString(other) << " wraps " << wraps << " width " << lineWidth;
                }
            }
        }
    }
}

TEST(TextField, IsAlignedAndStaysInsideItsBounds) {
    const auto inkWith = [](const char* text, int alignment) {
        Stage stage(movieWith({.bounds = {10, 10, 80, 20}, .text = text, .alignment = alignment}));
        stage.frame();
        return inkOf(stage);
    };
    // The field spans x 10 to 90. Alignment 0 puts the ink at its left edge, 1 at its right, and 2
    // in the middle, where left and right add up to about 10 + 89 = 99. The tolerances leave room
    // for the margin and the shape of the letters.
    EXPECT_NEAR(inkWith("HH", 0).left, 11, 2);
    EXPECT_NEAR(inkWith("HH", 1).right, 87, 2);
    EXPECT_NEAR(inkWith("HH", 2).left + inkWith("HH", 2).right, 99, 3);
    // Fifteen letters are wider than the 80 pixels, so this checks the clipping at x 90.
    EXPECT_LT(inkWith("WWWWWWWWWWWWWWW", 0).right, 90);
    EXPECT_GT(inkWith("\u4F60\u597D", 0).right, 28);
}

TEST(TextField, ScrollsByLinesAndLeavesNothingBehind) {
    Stage stage(twoLineField());
    stage.frame();
    // The last break opens an empty fourth line. With two lines in view the largest scroll is 4 -
    // 2 + 1 = 3, and the text is 4 * 12 = 48 high.
    stage.run({t.set("text", "WWWWWW\rI\rI\r"), t.set("textColor", static_cast<double>(kBlue))});
    stage.frame();
    EXPECT_EQ(stage.textOf(t["linenum"] + "," + t["maxscroll"] + "," + t["textHeight"] + "," + t["itemheight"]),
              "4,3,48,12");
    const Ink top = inkOf(stage);
    EXPECT_GT(top.right, 60);

    stage.run(t.set("scroll", 2));
    stage.frame();
    const Ink scrolled = inkOf(stage);
    // Only the two narrow lines are in view now; any ink further right would be left over from the
    // wide first line.
    EXPECT_LT(scrolled.right, 10);
    EXPECT_EQ(scrolled.top, top.top);
    EXPECT_EQ(blueOf(stage.colorAt(scrolled.left, 6)), 255);

    // A scroll past the end is cut to maxscroll.
    stage.run(t.set("scroll", 99));
    EXPECT_EQ(stage.textOf(t["scroll"]), "3");
    stage.run(t.set("text", ""));
    stage.frame();
    EXPECT_EQ(inkOf(stage), Ink{});
}

TEST(TextField, ShowsTheLinesOfEveryScrollAlsoEmptyOnes) {
    // For each scroll from 1: ink on the top line only (T), the bottom one only (B), both (2) or neither (-).
    const struct {
        const char* text;
        const char* shown;
    } kCases[] = {
        {"A\r\rB\r\rC\r\rD", "TBTBTB"},
        {"\r\rA", "-B"},
        {"A\rB\r\r", "2T-"},
        {"A\rB\r\rC", "2TB"},
        // LF breaks a line as CR does, and CR LF breaks it once.
        {"A\n\nB\n\nC\n\nD", "TBTBTB"},
        {"\n\nA", "-B"},
        {"A\r\nB\r\n\r\nC", "2TB"},
        {"A\nB\nC", "22"},
    };
    for (const auto& expected : kCases) {
        Stage stage(twoLineField());
        stage.frame();
        stage.run(t.set("text", expected.text));
        const std::string shown(expected.shown);
        // Two lines are in view, so there is one line more than there are scrolls, and the
        // expected string's length gives both figures.
        EXPECT_EQ(stage.textOf(t["maxscroll"] + "," + t["linenum"]),
                  std::to_string(shown.size()) + "," + std::to_string(shown.size() + 1))
            << expected.text;
        std::string found;
        for (int scroll = 1; scroll <= std::ssize(shown); ++scroll) {
            stage.run(t.set("scroll", scroll));
            stage.frame();
            const Ink ink = inkOf(stage);
            // Rows 0 to 11 belong to the top line and 12 to 23 to the bottom one; ink in both
            // makes a 2.
            found += ink == Ink{} ? '-' : ink.bottom < 12 ? 'T' : ink.top >= 12 ? 'B' : '2';
        }
        EXPECT_EQ(found, shown) << expected.text;
    }
}

TEST(TextField, ACharacterWithoutAGlyphTakesNoRoom) {
    // In the last row the tab stands between CR and LF, and the pair must still break the line
    // only once. A hex escape takes in every hex digit that follows, so a letter from A to F
    // cannot stand right after \x01 in one literal.
    const struct {
        const char* text;
        const char* drawnAs;
    } kCases[] = {
        {"I\x01W", "IW"},         {"\x01I\x01", "I"},   {"I\r\x01W", "I\rW"},
        {"W\x01\x01W\x01", "WW"}, {"\r\t\rA", "\r\rA"}, {"I\r\t\nW", "I\r\nW"},
    };
    // A new stage for each text keeps one drawing from affecting the next.
    const auto drawn = [](const char* text) {
        Stage stage(twoLineField());
        stage.frame();
        stage.run(t.set("text", text));
        stage.frame();
        return std::pair{inkOf(stage), stage.textOf(t["linenum"] + "," + t["maxscroll"])};
    };
    for (const auto& expected : kCases) EXPECT_EQ(drawn(expected.text), drawn(expected.drawnAs)) << expected.drawnAs;
}

TEST(TextField, MovesSidewaysAtOnePaceAtAnyScale) {
    Stage stage(movieWith({.bounds = {0, 0, 30, 20}, .text = "HHH"}), {200, 200});
    stage.frame();
    const int start = inkOf(stage).right;
    // Each call moves the text 8 pixels of the image to the left and answers false; the frame then
    // draws it.
    for (int step = 1; step <= 3; ++step) {
        EXPECT_EQ(stage.textOf(t.call("autoScroll", {false})), "false");
        stage.frame();
        EXPECT_EQ(inkOf(stage).right, start - 8 * step);
    }
    // An argument of 0 brings the text back until the call no longer answers false. The limit of
    // 20 keeps the test from hanging.
    int steps = 0;
    while (stage.textOf(t.call("autoScroll", {0})) == "false" && ++steps < 20) stage.frame();
    EXPECT_LT(steps, 6);
    stage.frame();
    EXPECT_EQ(inkOf(stage).right, start);
}

TEST(TextField, SizesAndHorizontalScrolling) {
    Stage stage(movieWith({.bounds = {0, 0, 10, 20}}));
    stage.frame();
    // The order matters: hscroll is cut to maxhscroll, which depends on the width and the text set
    // before it.
    stage.run({t.set("_width", 50.4), t.set("height", 30), t.set("text", "WWWWWWWWWW"), t.set("hscroll", 999),
               t.set("enableScroll", 1), t.set("other", 1)});
    EXPECT_EQ(stage.textOf(t["_width"] + "," + t["_height"]), "50,30");
    // Writing "height" has changed _height to 30, yet the name reads as undefined, just like an
    // unknown member.
    EXPECT_EQ(stage.textOf(typeOf(t["height"]) + typeOf(t["other"])), "undefinedundefined");
    // The largest scroll leaves 45 of the 50 pixels for text, and so the ink ends near 44 when
    // scrolled fully.
    EXPECT_EQ(stage.textOf(t["textWidth"] - t["maxhscroll"]), "45");
    EXPECT_EQ(stage.textOf(t["hscroll"] == t["maxhscroll"] && t["itemwidth"] <= 50), "true");
    stage.frame();
    EXPECT_NEAR(inkOf(stage).right, 44, 2);
}

TEST(TextField, ALineHeightOfZeroOrLessIsHarmless) {
    // For lines of 12 pixels these give a height of 0 and of -18. The two lines must still be
    // counted.
    for (const double leading : {-12, -30}) {
        Stage stage(movieWith({.wordWrap = true, .leading = leading}));
        stage.frame();
        stage.run(t.set("text", "a\rb"));
        stage.frame();
        EXPECT_EQ(stage.textOf(t["maxscroll"]), "2");
    }
}

TEST(TextFieldBinding, TheVariableFollowsItsFieldsAndOutlivesThem) {
    MovieBuilder movie;
    const Id first = movie.editText({.variable = "score"});
    // This field sits inside a sprite, so its path starts at the root to reach the same variable
    // as the first field.
    const Id second = movie.editText({.bounds = {0, 50, 100, 20}, .variable = "/:score"});
    // Frame 1 sets the variable, frame 2 shows both fields, frame 3 removes the first and frame 4
    // the second. The calls to stage.frame below follow these steps.
    movie.script(set("score", 1)).showFrame();
    movie.place(1, first).place(2, movie.sprite(second)).showFrame();
    movie.remove(1).showFrame();
    movie.remove(2).showFrame();
    Stage stage(movie);
    const Expr score = var("score");

    stage.frame(2);
    EXPECT_EQ(stage.textOf(score["text"]), "1");
    // Assigning to the bound variable changes the fields' text instead of replacing the field, and
    // the held reference lets the test look at the field after its removal.
    stage.run({set("score", 42), set("held", object()), var("held").set("reference", score)});
    EXPECT_EQ(stage.textOf(score), "textfield: 42");
    EXPECT_EQ(stage.textOf(score * 2), "84");

    stage.frame();
    stage.run(set("score", "WWWW"));
    // Draws without going on to the next frame, which would remove the second field.
    stage.draw();
    EXPECT_GT(inkOf(stage).top, 50);
    EXPECT_GT(inkOf(stage).right, 40) << "the second field is still bound";

    stage.frame();
    // With no field left the variable is a plain string with the last text, while the old
    // reference no longer gives one.
    EXPECT_EQ(stage.textOf(typeOf(score) + " " + score), "string WWWW");
    EXPECT_EQ(stage.textOf(var("held")["reference"]["text"]), "null");
}

}  // namespace
