// The oddities of single tags, and what becomes of damaged ones.
#include "player/reader/tags.h"
#include "player/characters/button.h"
#include "player/characters/font.h"
#include "player/characters/text.h"
#include "player/characters/text_field.h"
#include "player/reader/read_fixture.h"

using namespace swf;
using testing::ElementsAre;

namespace {

// The body of a lossless bitmap after its id. Only format 3 has a colour table, and its size is
// stored less one, so paletteSize must be at least 1 there.
Bytes lossless(int format, int width, int height, const Bytes& stream, int paletteSize = 0) {
    Writer out;
    out.u8(format).u16(width).u16(height);
    if (format == 3) out.u8(paletteSize - 1);
    return out.raw(stream);
}

Bytes joined(const Bytes& first, const Bytes& second) { return Writer().raw(first).raw(second); }

// Fills of later layers are appended to one list: after 300 in the first, index 2 of the second
// layer is entry 301. An index of 0, or one beyond its own set, becomes -1.
TEST(ShapeTags, CountsFillsFromTheirSetAndTakesAnIndexOutsideItAsNone) {
    MovieBuilder movie;
    Shape many;
    for (uint32_t i = 0; i < 300; ++i) many.fill(kBlack + i);
    const Id layered = movie.shape(many.lineTo(1, 0).newLayer().fill(kRed).fill(kBlue).lineTo(2, 0));
    // One fill and one line; the record asks for fills 2 and 1 and line 3.
    Writer stray;
    // 0x22 gives the fill and line indices two bits each, enough to ask for 3 where only 1 exists.
    // In the record, 0x0E announces both fills and a line.
    stray.rect({}).u8(1).u8(0).color(kRed, false).u8(1).u16(20).color(kRed, false).u8(0x22);
    const Id outside = movie.define(Tag::DefineShape, stray.bits(0x0E, 6).bits(2, 2).bits(1, 2).bits(3, 2).bits(0, 6));

    const MovieClipPtr root = movie.read();
    EXPECT_EQ(outlineOf(shapeOf(root, layered)), "right299 L1,0 new left-1 right-1 line0#0/0#0 right301 L2,0 end");
    EXPECT_EQ(shapeOf(root, layered).fills.at(301).color, kBlue);
    EXPECT_EQ(outlineOf(shapeOf(root, outside)), "left-1 right0 line0#0/0#0 end");
}

TEST(ShapeTags, ReadsEveryKindOfBitmapFill) {
    MovieBuilder movie;
    const Id bitmap = movie.bitmap(1, 1, {kRed});
    const Id sprite = movie.sprite();
    Shape shape;
    for (const uint8_t type : {0x41, 0x42, 0x43, 0x4D}) {
        Fill fill = Fill::bitmap(bitmap);
        fill.type = type;
        shape.fill(fill);
    }
    // An unknown id and an id that is no bitmap both end as a clear solid fill. The green one
    // comes last to show that their bytes were still consumed in full.
    const Id id = movie.shape(shape.fill(Fill::bitmap(0xFFFF)).fill(Fill::bitmap(sprite)).fill(kGreen));

    const MovieClipPtr root = movie.read();
    std::vector<std::pair<FillType, uint32_t>> fills;
    for (const _ddFill& fill : shapeOf(root, id).fills) fills.emplace_back(fill.type, fill.color);
    const std::pair clipped(FillType::ClippedBitmap, 0u);
    const std::pair clear(FillType::Solid, 0u);
    EXPECT_THAT(fills,
                ElementsAre(clipped, clipped, clipped, clipped, clear, clear, std::pair(FillType::Solid, kGreen)));
}

// Pixels hold red in the lowest byte and alpha in the highest. Rows are padded to four bytes, the
// 9s in the data. An index beyond the table takes entry 0: 7 gives 0xFF030201. Channels are cut to
// the alpha, so FF 01 FF with alpha 2 gives 02 01 02. Five bits widen by repeating their top bits:
// 16 becomes 0x84. A pixel that the stream ends within stays 0, as do those after it.
TEST(BitmapTags, DecodesEveryLosslessLayoutToValidPixels) {
    struct Case {
        const char* name;
        Tag tag;
        Bytes body;
        std::vector<uint32_t> pixels;
    };
    const auto packed = [](const Bytes& bytes) { return deflated(bytes); };
    const Case cases[] = {
        {"padded rows and an index beyond the table",
         Tag::DefineBitsLossless,
         lossless(3, 1, 3, packed({1, 2, 3, 4, 5, 6, 1, 9, 9, 9, 0, 9, 9, 9, 7, 9, 9, 9}), 2),
         {0xFF060504, 0xFF030201, 0xFF030201}},
        {"a table with alpha",
         Tag::DefineBitsLossless2,
         lossless(3, 2, 1, packed({0x10, 0x20, 0x30, 0x80, 0xFF, 0x01, 0xFF, 0x02, 0, 1, 0, 0}), 2),
         {0x80302010, 0x02020102}},
        {"fifteen bits",
         Tag::DefineBitsLossless,
         lossless(4, 1, 2, packed({0x7C, 0x00, 9, 9, 0x02, 0x1F, 9, 9})),
         {0xFF0000FF, 0xFFFF8400}},
        {"channels above the alpha",
         Tag::DefineBitsLossless2,
         lossless(5, 2, 1, packed({0x80, 0x10, 0x20, 0x30, 0x00, 0xFF, 0xFF, 0xFF})),
         {0x80302010, 0}},
        {"a stream that ends early",
         Tag::DefineBitsLossless,
         lossless(5, 2, 2, packed({0, 1, 2, 3, 0, 4})),
         {0xFF030201, 0, 0, 0}},
        {"no stream at all", Tag::DefineBitsLossless, lossless(3, 2, 1, {9, 9, 9}, 1), {0, 0}},
    };
    for (const Case& row : cases) {
        MovieBuilder movie;
        const Id id = movie.define(row.tag, row.body);
        EXPECT_EQ(pixelsOf(movie.read(), id), row.pixels) << row.name;
    }
}

TEST(BitmapTags, DecodesJpegDataHoweverItIsFramed) {
    // JPEG is lossy, but an even 0x80 is its zero level, so it comes back exactly and can be
    // compared for equality.
    const std::vector<uint32_t> grey(6, 0xFF808080);
    Bytes tables;
    // The tables go into the separate buffer, so this stream decodes only together with them.
    const Bytes bare = encodeJpeg(3, 2, grey, {.tables = &tables});
    const Bytes whole = encodeJpeg(3, 2, grey);
    MovieBuilder movie;
    // An end and a start marker, or an end marker alone, may stand before the image; so may
    // separate tables. Bytes after the image are ignored.
    movie.jpeg(joined({0xFF, 0xD9, 0xFF, 0xD8}, whole));
    movie.jpeg(joined({0xFF, 0xD9}, whole));
    movie.jpeg(joined(tables, bare));
    movie.jpeg(joined(whole, Bytes(2000, 0)), Bytes(6, 0xFF));
    // A complete image needs no shared tables: it decodes before there are any and also after a
    // broken set.
    movie.define(Tag::DefineBits, whole);
    movie.tag(Tag::JpegTables, {1, 2, 3});
    movie.define(Tag::DefineBits, whole);
    // Replaces the broken set and stays in force, so both of the bare images that follow decode
    // with it.
    movie.tag(Tag::JpegTables, tables);
    movie.define(Tag::DefineBits, bare);
    const Id last = movie.define(Tag::DefineBits, bare);
    // Two alpha values for six pixels: the other four are taken as transparent, and their colour
    // goes to 0 with the alpha.
    const Id shortAlpha = movie.jpeg(whole, {0xFF, 0xFF});

    const MovieClipPtr root = movie.read();
    for (Id id = 1; id <= last; ++id) EXPECT_EQ(pixelsOf(root, id), grey) << id;
    EXPECT_THAT(pixelsOf(root, shortAlpha), ElementsAre(grey[0], grey[0], 0, 0, 0, 0));
}

TEST(TextTags, ARecordKeepsWhatItDoesNotSetAndOnlyAFontIsAFont) {
    MovieBuilder movie;
    const Id font = movie.font(blockFont("a"));
    const Id shape = movie.box(kRed, 1, 1);
    Writer records;
    // Eight bits each for the glyph index and the advance keep the entries below on whole bytes.
    records.rect({}).matrix({}).u8(8).u8(8);
    // Sets font, colour and height. The next record has only an x offset, and must carry over
    // these three.
    records.u8(0x8C).u16(font).color(kBlue, false).u16(300).u8(1).u8(0).u8(20);
    // The advances are 40 and -20 twips, one pixel together. The third record sets no offset of
    // its own and so begins at 50 + 1 = 51 pixels.
    records.u8(0x81).twips(50).u8(2).u8(0).u8(40).u8(0).u8(-20);
    // Names a shape as its font. The record has no glyphs but still makes a run, whose font is
    // null instead of the one before.
    records.u8(0x88).u16(shape).u16(100).u8(0).u8(0);
    const Id text = movie.define(Tag::DefineText, records);
    const Id field = movie.editText({.font = shape});
    // Font info for an id that is a shape. Nothing is asserted of it beyond the movie still being
    // read.
    movie.tag(Tag::DefineFontInfo, Writer().u16(shape).countedString("x").u8(0).u8('a'));

    const MovieClipPtr root = movie.read();
    const auto& runs = defined<ddText>(root, text).records;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(std::tuple(runs[1].font, runs[1].color, runs[1].height), std::tuple(runs[0].font, kBlue, 300));
    EXPECT_EQ(runs[2].xOffset, 51 * 1024);
    EXPECT_EQ(runs[2].font, nullptr);
    EXPECT_EQ(defined<ddTextField>(root, field).font, nullptr);
    EXPECT_EQ(defined<ddTextField>(root, field).initialText, std::nullopt);
}

TEST(TextTags, ReadsNarrowFontsAndBlankGlyphs) {
    const Bytes stroke = Shape().lineTo(5, 0).glyphBody();
    const int size = static_cast<int>(stroke.size());
    MovieBuilder movie;
    // The first offset also tells the number of glyphs: a table of 4 bytes has two. Glyph 0 is the
    // single byte at 4 and holds no outline; glyph 1 begins at 5.
    const Id first = movie.define(Tag::DefineFont, Writer().u16(4).u16(5).u8(0x10).raw(stroke));
    // The first glyph is padded by three bytes.
    Writer padded;
    // Offsets count from the start of the table, which has two glyph offsets and that of the
    // codes, 6 bytes in all. The second glyph follows the first and its padding at 6 + size + 3,
    // and the one-byte codes come after both.
    padded.u8(0).u8(0).countedString("n").u16(2).u16(6).u16(9 + size).u16(9 + 2 * size);
    const Id second = movie.define(Tag::DefineFont2, padded.raw(stroke).raw({9, 9, 9}).raw(stroke).u8('x').u8('y'));
    // The body stops right after a glyph count of 0. The name must survive, and looking up a code
    // gives -1.
    const Id empty = movie.define(Tag::DefineFont2, Writer().u8(0x80).u8(0).countedString("Sans").u16(0));

    const MovieClipPtr root = movie.read();
    EXPECT_EQ(ddFont_getGlyph(&defined<ddFont>(root, first), 0), nullptr);
    EXPECT_EQ(ddFont_getGlyphAdvance(&defined<ddFont>(root, first), 0), 0);
    for (const Id id : {first, second}) {
        EXPECT_EQ(outlineOf(*defined<ddFont>(root, id).glyphs.at(1).shape), "right0 L256,0 end");
    }
    EXPECT_EQ(ddFont_getGlyphCode(&defined<ddFont>(root, second), 'y'), 1);
    EXPECT_EQ(ddFont_getGlyphCode(&defined<ddFont>(root, empty), 'y'), -1);
    EXPECT_EQ(defined<ddFont>(root, empty).name, "Sans");
}

TEST(ControlTags, ClipActionsGoToTheirLowestEventAndLeaveEarlierFramesAlone) {
    // Version 6 stores wider event flags than version 5, so the handlers common to both are read
    // in either layout.
    for (const int version : {5, 6}) {
        MovieBuilder movie(10, 10, 12, version);
        std::vector<Handler> events = {{kOnEnterFrame | kOnMouseDown, markedScript(1)}, {kOnLoad, markedScript(2)}};
        if (version == 6) {
            // These go first, so that a wrong length for either would spoil the handlers after
            // them. 0x400000 announces a key code, the byte 65, ahead of the script. 0x80000 is
            // bit 19, for which no slot is filled.
            events.insert(events.begin(),
                          {{0x80000, markedScript(9)}, {0x400000 | kOnKeyUp, joined({65}, markedScript(8))}});
        }
        movie.move(1, {.events = events}).showFrame().move(1, {.events = {{kOnLoad, markedScript(3)}}});

        const MovieClipPtr root = movie.read();
        const ClipActions& before = *root->timeline->frames[0].items[0].clipActions;
        const ClipActions& after = *root->timeline->frames.at(1).items[0].clipActions;
        // The second move puts its own load script ahead of the one already there. The first frame
        // must still list only 2, so the lists cannot be shared and changed in place.
        EXPECT_THAT(marksOf(before[0]), ElementsAre(2));
        EXPECT_THAT(marksOf(after[0]), ElementsAre(3, 2));
        EXPECT_THAT(marksOf(after[1]), ElementsAre(1));
        EXPECT_EQ(marksOf(after[7]), version == 6 ? std::vector{8} : std::vector<int>());
        // Two handlers more in version 6, but only one empty slot less.
        EXPECT_EQ(std::count(after.begin(), after.end(), nullptr), version == 6 ? 16 : 17);
    }
}

TEST(SoundTags, KeepsStreamDataOnlyUnderAHead) {
    MovieBuilder movie;
    const Id odd = movie.sound({1}, {SoundFormat{11}});
    // No head has come yet, so the first frame gets no block.
    movie.tag(Tag::SoundStreamBlock, {1}).showFrame();
    movie.streamHead({SoundFormat::Adpcm}).tag(Tag::SoundStreamBlock, {1, 2, 3, 4, 5}).showFrame();
    // Of two blocks in one frame the later stays. The blocks are chained from frame to frame, here
    // across a new head.
    movie.streamHead().streamBlock({6}).streamBlock({7});

    const MovieClipPtr root = movie.read();
    const auto& frames = root->timeline->frames;
    EXPECT_EQ(defined<ddSound>(root, odd).format, SoundFormat::Unknown);
    EXPECT_EQ(frames[0].streamBlock, nullptr);
    EXPECT_EQ(frames.at(1).streamBlock->sampleCount, 5);
    EXPECT_EQ(frames[1].streamBlock->next, frames.at(2).streamBlock);
    EXPECT_THAT(frames[2].streamBlock->data, ElementsAre(7));
}

TEST(SoundTags, ButtonSoundsGoToTheirTransitions) {
    MovieBuilder movie;
    const Id id = movie.button(movie.box(kRed, 1, 1));
    const MovieClipPtr root = movie.read();
    // Four sound ids, one for each transition. An id of 0 has no sound info after it. The flags
    // 0x04 say that a loop count follows, here 2; without skipping it the next id would be
    // misread.
    const Bytes body = Writer().u16(id).u16(0).u16(7).u8(0x04).u16(2).u16(0).u16(8).u8(0);
    // Called directly on the finished movie. Sounds 7 and 8 are not defined in it, and the ids are
    // kept nevertheless.
    readDefineButtonSound(root.get(), dd_newBufferReader(body).get());

    const auto isSound = [](uint32_t sound) { return Pointee(testing::Field(&ddSoundInstance::soundId, sound)); };
    EXPECT_THAT(defined<ddButton>(root, id).sounds, ElementsAre(nullptr, isSound(7), nullptr, isSound(8)));
}

TEST(DamagedTags, AreSkippedAndTheRestIsRead) {
    Bytes cutShape = Shape().fill(kRed).circle(0, 0, 50).shapeBody(Tag::DefineShape);
    cutShape.resize(cutShape.size() - 3);
    Bytes hugeJpeg = encodeJpeg(1, 1, {kRed});
    const Bytes frameMarker = {0xFF, 0xC0};
    // Five bytes skip the marker, the segment length and the precision. The next four are height
    // and width, which become 0x1010, or 4112, each. The encoder must write a baseline frame
    // header for the search to find it.
    std::fill_n(std::search(hugeJpeg.begin(), hugeJpeg.end(), frameMarker.begin(), frameMarker.end()) + 5, 4, 0x10);
    // Bodies cut short, counts and offsets that reach beyond the data, and pictures whose stated
    // size far exceeds what their data holds.
    const std::pair<Tag, Bytes> damaged[] = {
        {Tag::DefineShape, cutShape},
        {Tag::DefineShape, Writer().rect({}).u8(0xFF).u16(0xFFFF)},
        {Tag::DefineMorphShape, Shape().morphBody(Shape().lineTo(1, 1).lineTo(2, 2))},
        {Tag::DefineBitsLossless, lossless(5, 0xFFFF, 0xFFFF, deflated(Bytes(64)))},
        {Tag::DefineBitsLossless, lossless(5, 4000, 4000, deflated(Bytes(64)))},
        {Tag::DefineBitsJpeg2, {0xFF, 0xD8, 1, 2, 3}},
        {Tag::DefineBitsJpeg2, hugeJpeg},
        {Tag::DefineBitsJpeg3, Writer().u32(100'000).raw(encodeJpeg(1, 1, {kRed}))},
        {Tag::DefineFont, Writer().u16(0xFFFE)},
        {Tag::DefineFont2, Writer().u8(0x08).u8(0).u8(0).u16(0xFFFF)},
        {Tag::DefineText, Writer().rect({}).matrix({}).u8(200).u8(8).u8(0x80).u8(1).raw(Bytes(40))},
        {Tag::DefineButton2, Writer().u8(0).u16(0).u8(kUp).u16(1)},
        {Tag::DefineSound, {0x2F, 1}},
    };
    MovieBuilder movie;
    // Each definition takes the next id even when it is refused, which the loop over ids below
    // 'intact' depends on.
    for (const auto& [code, body] : damaged) movie.define(code, body);
    const Id intact = movie.box(kRed, 1, 1);
    // After the good placement come two cut ones: a move of depth 1 whose matrix is missing, and a
    // placement that ends within its depth.
    movie.place(1, intact, {.matrix = at(1, 0)}).tag(Tag::PlaceObject2, {0x04, 1, 0}).tag(Tag::PlaceObject, {1, 0, 2});
    // The sound announces 200 envelope points and has none, and the removal has half a depth.
    // Depth 1 must therefore stay, still one pixel to the right, and no sound may start.
    movie.tag(Tag::StartSound, {1, 0, 0x08, 200}).tag(Tag::RemoveObject2, {1});

    const MovieClipPtr root = movie.read();
    ASSERT_NE(root, nullptr);
    for (Id id = 1; id < intact; ++id) EXPECT_EQ(ddMovieClip_getCharacter(root.get(), id), nullptr) << id;
    ASSERT_THAT(depthsOf(*root, 0), ElementsAre(1));
    EXPECT_EQ(root->timeline->frames[0].items[0].matrix.tx, 1024);
    EXPECT_EQ(root->timeline->frames[0].soundInstances, nullptr);
}

}  // namespace
