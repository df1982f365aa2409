// One movie with every tag that the reader knows: in each packing, from a file, cut off, and with each byte damaged.
#include "player/characters/button.h"
#include "player/characters/font.h"
#include "player/characters/morph_shape.h"
#include "player/characters/text.h"
#include "player/characters/text_field.h"
#include "player/reader/read_fixture.h"

using namespace swf;
using testing::Each;
using testing::ElementsAre;

namespace {

struct EveryTag {
    EveryTag() {
        movie.background(0xFF102030).tag(Tag::Protect).tag(Tag::EnableDebugger, {'x', 0}).tag(Tag{77}, {1, 2, 3});
        addBitmaps();
        addShapes();
        addTexts();
        addButtonsAndSounds();
        addFrames();
    }

    void addBitmaps() {
        const std::vector<uint32_t> orange(4, 0xFFFF8000);
        Bytes tables;
        const Bytes bare = encodeJpeg(2, 2, orange, {.tables = &tables});
        movie.tag(Tag::JpegTables, tables);
        jpeg1 = movie.define(Tag::DefineBits, bare);
        jpeg2 = movie.jpeg(encodeJpeg(2, 2, orange, {.progressive = true}));
        jpeg3 = movie.jpeg(encodeJpeg(2, 2, {kWhite, kWhite, kWhite, kWhite}, {.greyscale = true}), {0xFF, 0x40, 0, 1});
        const Bytes pixel = {0x00, 0x10, 0x20, 0x30};
        lossless1 = movie.define(Tag::DefineBitsLossless, Writer().u8(5).u16(1).u16(1).raw(deflated(pixel)));
        lossless2 = movie.bitmap(2, 1, {kBlue, 0x80FF0000});
    }

    void addShapes() {
        const Fill gradient = Fill::linear({{0, 0x80FF0000}, {255, kBlue}}, Box{0, 0, 1638.4, 1});
        Shape outline;
        outline.fill(0x80112233).line(2, 0x80445566).moveTo(1, 2).lineTo(5, 2).lineTo(5, 6).curveTo(3, 9, 1, 7);
        outline.newLayer().leftFill(gradient).fill(Fill::tiled(lossless2, at(3, 4))).lineTo(-2, -3);
        shape1 = movie.shape(outline, Tag::DefineShape);
        shape2 = movie.shape(outline, Tag::DefineShape2);
        shape3 = movie.shape(outline, Tag::DefineShape3);
        const auto morphEnd = [&](double size, uint32_t color) {
            const Fill glow = Fill::radial({{0, color}, {int(size), kWhite}}, {size, 0}, 819.2);
            return Shape().leftFill(color).fill(glow).line(size, color).moveTo(size, 1).lineTo(size, size);
        };
        morph = movie.morph(morphEnd(2, kRed), morphEnd(4, kBlue));
    }

    void addTexts() {
        const Font face{
            "Face", {{'A', Shape().moveTo(5, 0).lineTo(5, -5), 0.625}, {0x4E2D, Shape().lineTo(10, 0)}}, 1.25};
        font1 = movie.font(face, Tag::DefineFont);
        movie.tag(Tag::DefineFontInfo2, Writer().u16(font1).countedString("Other").u8(1).u8(0).u16('B').u16('C'));
        font2 = movie.font(face);
        const std::vector<TextRun> runs = {{font2, "AA", 16, 0x80FF0000, Point{3, 20}}, {font1, "A", 8}};
        text1 = movie.text(runs, Tag::DefineText);
        text2 = movie.text(runs);
        field = movie.editText({{1, 2, 30, 10}, "one\ttwo\n", "name", 14, 0x80010203, font2, 2, true, 9, 1, 2, 3, -4});
    }

    void addButtonsAndSounds() {
        const Button parts{{{shape1, kUp | kHit, 2, at(1, 0), faded(0.5)}, {shape2, kUp | kOver, 1}, {shape3, kDown}},
                           {{kPress, markedScript(1)}, {kRelease | keyPress(65), markedScript(2)}},
                           true};
        button1 = movie.button(parts, Tag::DefineButton);
        button2 = movie.button(parts);
        sound = movie.sound({1, 2, 3}, {SoundFormat::Mp3, 2, 16, true}, 576);
        movie.tag(Tag::DefineButtonSound, Writer().u16(button2).u16(sound).u8(0).u16(0).u16(0).u16(0));
    }

    void addFrames() {
        const auto play = [&](Timeline& timeline, Tag streamHead) {
            timeline.tag(streamHead, Writer().u8(0).u8(0x27).u16(576).u16(-3)).streamBlock({1, 2}, 576, 7);
            timeline.tag(Tag::PlaceObject, Writer().u16(shape1).u16(5).matrix(at(1, 2)).cxform(tinted(kRed), false));
            timeline.place(2, morph,
                           {"m", at(3, 4).scaled(2), faded(0.5), 4, 1000, {{kOnEnterFrame, markedScript(3)}}});
            timeline.script(markedScript(4)).script(markedScript(5)).showFrame();
            timeline.label("Second").move(2, {.matrix = at(9, 9)}).tag(Tag::RemoveObject, Writer().u16(shape1).u16(5));
            timeline.startSound(sound, {3, {{100, 65535, 0}}, 10, 20, true}).stopSound(sound).showFrame();
            timeline.remove(2).streamBlock({3}).showFrame();
        };
        Timeline inner;
        play(inner, Tag::SoundStreamHead2);
        sprite = movie.exportAs(movie.sprite(inner), "Inner");
        movie.initScript(sprite, markedScript(6)).initScript(shape1, markedScript(7));
        play(movie, Tag::SoundStreamHead);
    }

    MovieBuilder movie{320, 240, 24.5};
    Id jpeg1, jpeg2, jpeg3, lossless1, lossless2, shape1, shape2, shape3, morph, font1, font2, text1, text2, field,
        button1, button2, sound, sprite;
};

struct Source {
    const char* name;
    Packing packing;
    bool fromFile = false;
};

void PrintTo(const Source& source, std::ostream* out) { *out << source.name; }

class EveryTagTest : public testing::TestWithParam<Source>, protected EveryTag {
protected:
    void SetUp() override {
        Bytes bytes = movie.bytes(GetParam().packing);
        const FilePtr file(fmemopen(bytes.data(), bytes.size(), "rb"));
        reader = GetParam().fromFile ? dd_newFileReader(file.get()) : dd_newBufferReader(bytes);
        ASSERT_EQ(readMovie(reader.get()), 0);
        root = reader->playClip;
    }

    void expectBitmaps() {
        EXPECT_THAT(pixelsOf(root, jpeg1), testing::AllOf(testing::SizeIs(4), Each(isNearPixel(0xFF0080FF))));
        EXPECT_THAT(pixelsOf(root, jpeg2), testing::AllOf(testing::SizeIs(4), Each(isNearPixel(0xFF0080FF))));
        EXPECT_THAT(pixelsOf(root, jpeg3), ElementsAre(0xFFFFFFFF, 0x40404040, 0, 0x01010101));
        EXPECT_THAT(pixelsOf(root, lossless1), ElementsAre(0xFF302010));
        EXPECT_THAT(pixelsOf(root, lossless2), ElementsAre(0xFFFF0000, 0x80000080));
    }

    void expectShape(Id id, const std::string& alpha) {
        const _ddShape& shape = shapeOf(root, id);
        const uint32_t alphaByte = std::stoi(alpha, nullptr, 16);
        EXPECT_EQ(outlineOf(shape), "M1,2 right0 line40#" + alpha + "445566/0#0 L5,2 L5,6 C1,7/3,9 " +
                                        "new left-1 right-1 line0#0/0#0 left1 right2 L-2,-3 end");
        EXPECT_EQ(shape.bounds, dd_makePixelRect(-3, -4, 9, 14));
        ASSERT_EQ(shape.fills.size(), 3u);
        EXPECT_EQ(shape.fills[0].color, withAlpha(0x112233, alphaByte));
        ASSERT_EQ(shape.fills[1].type, FillType::LinearGradient);
        EXPECT_EQ(shape.fills[1].matrix, dd_makeMatrix(1024, 0, 0, 1024, twipsToFixed(16384), 0));
        EXPECT_EQ(shape.fills[1].gradient->entries.at(0).color, withAlpha(kRed, alphaByte));
        EXPECT_EQ(shape.fills[1].gradient->entries.at(1).ratio, 255 * 256);
        EXPECT_EQ(shape.fills[2].type, FillType::TiledBitmap);
        EXPECT_EQ(shape.fills[2].bitmap, &defined<ddBitmapCharacter>(root, lossless2));
        EXPECT_EQ(shape.fills[2].matrix, dd_makeTranslationMatrix(3072, 4096));
    }

    void expectMorph() {
        const auto& both = defined<ddMorphShape>(root, morph);
        EXPECT_EQ(outlineOf(*both.startShape), "M2,1 left0 right1 line40#ffff0000/80#ff0000ff L2,2 end");
        EXPECT_EQ(outlineOf(*both.endShape), "M4,1 L4,4 end");
        for (const auto& [shape, color, size] :
             {std::tuple(both.startShape.get(), kRed, 2), std::tuple(both.endShape.get(), kBlue, 4)}) {
            EXPECT_EQ(shape->fills.at(0).color, color);
            ASSERT_EQ(shape->fills.at(1).type, FillType::RadialGradient);
            EXPECT_EQ(shape->fills[1].matrix.tx, size * 1024);
            EXPECT_EQ(shape->fills[1].gradient->entries.at(0).color, color);
            EXPECT_EQ(shape->fills[1].gradient->entries.at(1).ratio, size * 256);
        }
    }

    void expectFonts() {
        for (const Id id : {font1, font2}) {
            const auto& font = defined<ddFont>(root, id);
            EXPECT_EQ(font.name, "Face");
            ASSERT_EQ(ddFont_getGlyphNum(&font), 2);
            EXPECT_EQ(outlineOf(*ddFont_getGlyph(&font, 0)), "M256,0 right0 L256,-256 end");
            EXPECT_EQ(outlineOf(*ddFont_getGlyph(&font, 1)), "right0 L512,0 end") << "each glyph starts at the origin";
            EXPECT_EQ(ddFont_getGlyph(&font, 2), nullptr);
            EXPECT_EQ(ddFont_getGlyphCode(&font, 'A'), 0);
            EXPECT_EQ(ddFont_getGlyphCode(&font, 0x4E2D), -1);
            EXPECT_EQ(ddFont_getGlyphCode(&font, 'C'), id == font1 ? 1 : -1);
            EXPECT_EQ(ddFont_getGlyphAdvance(&font, 1), id == font1 ? 512 * 1024 : twipsToFixed(1024));
            EXPECT_EQ(font.ascent, id == font1 ? 0 : 64 * 1024);
        }
    }

    void expectTexts() {
        for (const Id id : {text1, text2}) {
            const auto& records = defined<ddText>(root, id).records;
            ASSERT_EQ(records.size(), 2u);
            EXPECT_EQ(records[0].font, &defined<ddFont>(root, font2));
            EXPECT_EQ(records[0].color, id == text1 ? kRed : 0x80FF0000);
            EXPECT_EQ(std::tuple(records[0].height, records[0].xOffset, records[0].glyphs.at(1).advance),
                      std::tuple(320, 3 * 1024, 10 * 1024));
            EXPECT_EQ(std::tuple(records[1].height, records[1].xOffset, records[1].yOffset),
                      std::tuple(160, 23 * 1024, 20 * 1024));
        }
        const auto& edit = defined<ddTextField>(root, field);
        EXPECT_EQ(edit.bounds, dd_makePixelRect(1, 2, 30, 10));
        EXPECT_EQ(edit.initialText, "one\\ttwo\\n");
        EXPECT_EQ(edit.variableName, "name");
        EXPECT_EQ(edit.font, &defined<ddFont>(root, font2));
        EXPECT_EQ(edit.color, 0x80010203);
        EXPECT_EQ(edit.alignment, TextAlignment::Center);
        EXPECT_TRUE(ddTextField_getWordWrap(&edit));
        EXPECT_EQ(std::tuple(edit.height, edit.maxLength, edit.leftMargin, edit.rightMargin, edit.indent, edit.leading),
                  std::tuple(280, 9, 20, 40, 60, -80));
    }

    void expectButtons() {
        for (const Id id : {button1, button2}) {
            const auto& button = defined<ddButton>(root, id);
            std::vector<std::vector<ddCharacter*>> states;
            for (const auto& frame : button.timeline->frames) {
                states.emplace_back();
                for (const auto& item : frame.items) states.back().push_back(item.character);
            }
            EXPECT_THAT(states,
                        ElementsAre(ElementsAre(character(shape2), character(shape1)), ElementsAre(character(shape2)),
                                    ElementsAre(character(shape3)), ElementsAre(character(shape1))));
            const _ddTimelineItem& hit = button.timeline->frames[3].items[0];
            EXPECT_EQ(std::tuple(hit.depth, hit.matrix.tx), std::tuple(2, 1024));
            EXPECT_EQ(hit.cxform, faded(id == button1 ? 1 : 0.5));
            EXPECT_EQ(button.menuFlag, id == button2);
            ASSERT_EQ(button.actions.size(), id == button1 ? 1u : 2u);
            EXPECT_EQ(button.actions.back().conditions, id == button1 ? kRelease : kRelease | keyPress(65));
            EXPECT_THAT(marksOf(button.actions.back().action), ElementsAre(id == button1 ? 1 : 2));
            EXPECT_THAT(button.sounds, Each(nullptr));
        }
    }

    void expectFrames(const ddMovieClip& clip) {
        const auto& frames = clip.timeline->frames;
        ASSERT_EQ(frames.size(), 3u);
        ASSERT_THAT(depthsOf(clip, 0), ElementsAre(2, 5));
        ASSERT_THAT(depthsOf(clip, 1), ElementsAre(2));
        EXPECT_THAT(depthsOf(clip, 2), ElementsAre());
        EXPECT_EQ(frames[0].items[1].character, character(shape1));
        EXPECT_EQ(frames[0].items[1].cxform, tinted(kRed));
        EXPECT_EQ(frames[0].items[0].matrix, dd_makeMatrix(2048, 0, 0, 2048, 3072, 4096));
        const _ddTimelineItem& moved = frames[1].items[0];
        EXPECT_EQ(moved.matrix, dd_makeTranslationMatrix(9216, 9216));
        EXPECT_EQ(std::tuple(moved.character, *moved.name, moved.cxform, moved.clipDepth, moved.ratio),
                  std::tuple(character(morph), "m", faded(0.5), 4 - kFileDepthOffset, 1000));
        EXPECT_THAT(marksOf(moved.clipActions->at(1)), ElementsAre(3));
        EXPECT_THAT(marksOf(frames[0].actions), ElementsAre(4, 5));
        EXPECT_EQ(frames[1].actions, nullptr);
        EXPECT_EQ(ddMovieClip_findFrameLabel(&clip, "second"), 1);
    }

    void expectSounds(const ddMovieClip& clip) {
        const auto data = ddMovieClip_shareSound(&clip, sound);
        ASSERT_TRUE(data);
        EXPECT_EQ(std::tuple(data->format, data->rate, data->sampleSize, data->stereo, data->sampleCount, data->data),
                  std::tuple(SoundFormat::Mp3, 2, 16, true, 576u, Bytes{0, 0, 1, 2, 3}));
        const auto& frames = clip.timeline->frames;
        EXPECT_TRUE(frames.at(1).soundInstances->stop);
        const ddSoundInstance& start = *frames[1].soundInstances->next;
        EXPECT_EQ(
            std::tuple(start.soundId, start.stop, start.noMultiple, start.loopCount, start.inPoint, start.outPoint),
            std::tuple(sound, false, true, 3u, 10u, 20u));
        EXPECT_THAT(start.envelope, ElementsAre(testing::FieldsAre(100, 1.0f, 0.0f)));
        EXPECT_EQ(clip.streamFormat.value().latency, -3);
        const ddSoundStreamBlock& block = *frames[0].streamBlock;
        EXPECT_EQ(std::tuple(block.rate, block.stereo, block.sampleCount, block.seek, block.first, block.data),
                  std::tuple(1, true, 576, 7, true, Bytes{1, 2}));
        EXPECT_EQ(block.next, frames.at(2).streamBlock);
        EXPECT_FALSE(block.next->first);
    }

    ddCharacter* character(Id id) const { return ddMovieClip_getCharacter(root.get(), id); }

    ReaderPtr reader;
    MovieClipPtr root;
};

TEST_P(EveryTagTest, GivesTheSameDefinitions) {
    EXPECT_EQ(std::tuple(root->width, root->height, root->framesRead), std::tuple(320 * 1024, 240 * 1024, 3));
    EXPECT_EQ(ddReader_getFrameRate(reader.get()), 24.5f);
    EXPECT_EQ(ddReader_getBackgroundColor(reader.get()), 0xFF102030);
    expectBitmaps();
    expectShape(shape1, "ff");
    expectShape(shape2, "ff");
    expectShape(shape3, "80");
    expectMorph();
    expectFonts();
    expectTexts();
    expectButtons();

    ddMovieClip& inner = defined<ddMovieClip>(root, sprite);
    for (const ddMovieClip* clip : {root.get(), &inner}) {
        expectFrames(*clip);
        expectSounds(*clip);
    }
    EXPECT_THAT(marksOf(inner.initAction), ElementsAre(6));
    ddCharacter* exported = nullptr;
    _ddActionFunction* registered = nullptr;
    EXPECT_TRUE(ddMovieClip_findLibrarySymbol(root.get(), "INNER", &exported, &registered));
    EXPECT_EQ(exported, &inner);
}

INSTANTIATE_TEST_SUITE_P(Sources, EveryTagTest,
                         testing::Values(Source{"Plain", Packing::Plain}, Source{"Compressed", Packing::Compressed},
                                         Source{"Scrambled", Packing::Scrambled},
                                         Source{"ScrambledAndCompressed", Packing::ScrambledAndCompressed},
                                         Source{"PlainFile", Packing::Plain, true},
                                         Source{"CompressedFile", Packing::Compressed, true}));

size_t countCharacters(const ddMovieClip& movie) {
    const auto& slots = movie.dictionary->slots;
    return slots.size() - std::count(slots.begin(), slots.end(), nullptr);
}

// Each cut is a buffer of its own size, so that the sanitizers see a read past its end.
TEST(EveryTagCutOff, KeepsWhatCameBeforeTheCut) {
    const EveryTag all;
    for (const Packing packing : {Packing::Plain, Packing::Scrambled}) {
        const Bytes file = all.movie.bytes(packing);
        size_t characters = 0;
        for (auto cut = file.begin(); cut != file.end(); ++cut) {
            const MovieClipPtr movie = readFile(Bytes(file.begin(), cut));
            ASSERT_EQ(movie != nullptr, cut - file.begin() >= 20) << "the header and the stage take 20 bytes";
            if (movie) characters = countCharacters(*movie);
        }
        EXPECT_EQ(characters, all.sprite);
    }
    const Bytes file = all.movie.bytes(Packing::Compressed);
    for (auto cut = file.begin(); cut != file.end(); ++cut) ASSERT_EQ(readFile(Bytes(file.begin(), cut)), nullptr);
}

TEST(EveryTagDamaged, IsStillReadWhicheverByteOfItsTagsIsWrong) {
    Bytes file = EveryTag().movie.bytes();
    for (size_t i = 20; i < file.size(); ++i) {
        for (const uint8_t damage : {0x81, 0x7E}) {
            file[i] ^= damage;
            ASSERT_NE(readFile(file), nullptr) << i;
            file[i] ^= damage;
        }
    }
}

}  // namespace
