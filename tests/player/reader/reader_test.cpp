// The cursor, the framing of a file, and the limits. The bytes are written out by hand where the builder and the reader
// could be wrong together.
#include "build_settings.h"
#include "foundation/limits.h"
#include "player/reader/read_fixture.h"

using namespace swf;
using testing::ElementsAre;

namespace {

// Owns a byte string together with the reader over it, and converts to the raw reader pointer that
// the read functions take. A const Cursor still advances, since only the owning pointer is const,
// so the order of the reads in a test matters.
struct Cursor {
    Cursor(Bytes content) : bytes(std::move(content)) {}
    operator _ddReader*() const { return reader.get(); }

    // Must stay declared before reader: members are initialised in this order, and the reader is
    // made from these bytes.
    Bytes bytes;
    ReaderPtr reader = dd_newBufferReader(bytes);
};

// A plain file with an empty stage, around the tags.
Bytes fileOf(const Bytes& tags, int frameCount = 1) {
    // A zero byte is a rectangle of five-bit width 0, so it has no fields at all. The rate is in
    // 8.8 fixed point, 12 << 8 being 12 frames a second.
    const Bytes body = Writer().u8(0).u16(12 << 8).u16(frameCount).raw(tags);
    // The length counts the eight bytes of signature, version and length as well as the body.
    return Writer().raw({'F', 'W', 'S', 6}).u32(body.size() + 8).raw(body);
}

// The body of a PlaceObject2 with no flags set. It still leaves an item at its depth, so the tests
// use depths as marks of which tags were read.
Bytes placing(int depth) { return Writer().u8(0).u16(depth); }

// 0xA8 is 10101 000 and 0xF7 is 1111 0111. After one bit of 0x80 the byte read drops the other
// seven and gives 0x12. The last read begins inside 0x7F: 31 ones and the top zero of the final
// byte make 0xFFFFFFFE, which is -2.
TEST(Reader, ReadsBitsFromTheTopAndDropsThemAtAByteRead) {
    const Cursor in({0xA8, 0xF7, 0x80, 0x12, 0x7F, 0xFF, 0xFF, 0xFF, 0x00});
    EXPECT_EQ(readBits(in, 5), 21u);
    EXPECT_EQ(readBits(in, 3), 0u);
    EXPECT_EQ(readSBits(in, 4), -1);
    EXPECT_EQ(readSBits(in, 0), 0);
    EXPECT_EQ(readSBits(in, 4), 7);
    EXPECT_EQ(readBits(in, 1), 1u);
    EXPECT_EQ(readUInt8(in), 0x12);
    EXPECT_EQ(readBits(in, 1), 0u);
    EXPECT_EQ(readSBits(in, 32), -2);
}

TEST(Reader, ReadsNumbersTextsAndColours) {
    const Cursor in(
        {0xFE, 0xFF, 1, 2, 3, 4, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 'a', 9, 'b', 10, 0, 10, 20, 30, 10, 20, 30, 40});
    EXPECT_EQ(readSInt16(in), -2);
    EXPECT_EQ(readUInt32(in), 0x04030201u);
    // The double is stored with its high word first, each word little-endian: 0x3FF00000 and then
    // 0.
    EXPECT_EQ(readDouble(in), 1.0);
    // A tab and a newline come back as a backslash and a letter, two characters each.
    EXPECT_EQ(readString(in), "a\\tb\\n");
    EXPECT_EQ(readRGB(in), 0xFF0A141E);
    EXPECT_EQ(readRGBA(in), 0x280A141Eu);
    // Reading exactly to the end is not an overrun; only a read beyond it sets the flag.
    EXPECT_TRUE(ddReader_isEOF(in));
    EXPECT_FALSE(in.reader->overrun);

    // Past the end numbers read as all ones, and texts and blocks as empty, even for the largest
    // length asked.
    EXPECT_EQ(readUInt8(in), -1);
    EXPECT_EQ(readUInt32(in), 0xFFFFFFFF);
    EXPECT_EQ(readString(in), "");
    EXPECT_THAT(readBlock(in, INT32_MAX), ElementsAre());
    EXPECT_TRUE(in.reader->overrun);
}

// Twips become 1/1024 pixel, 51.2 to a twip: -1 gives -51, 20 give 1024 and 30 give 1536. Matrix
// scales go from 16 fraction bits to 10, a division by 64, so 0x18 is 0.375 and gives 0, while
// 0x20 is 0.5 and gives 1.
TEST(Reader, ReadsGeometry) {
    EXPECT_EQ(readRect(Cursor({0x00})), dd_makeRect(0, 0, 0, 0));
    // 00110 111111 010100 000000 011110
    EXPECT_EQ(readRect(Cursor({0x37, 0xEA, 0x00, 0xF0})), dd_makeRect(-51, 1024, 0, 1536));
    // Scales of 0x18 and 0x20 round down and up: 1 00111 0011000 0100000 0 00000
    EXPECT_EQ(readMatrix(Cursor({0x9C, 0xC2, 0x00, 0x00})), dd_makeMatrix(0, 0, 0, 1, 0, 0));
    // The first skew is c: 0 1 01000 01000000 10000000 00010 01 11
    EXPECT_EQ(readMatrix(Cursor({0x50, 0x81, 0x00, 0x27})), dd_makeMatrix(1024, -2, 1, 1024, 51, -51));
    // Additions only: 1 0 0011 001 010 111 (011)
    EXPECT_EQ(readCXform(Cursor({0x8C, 0xAE, 0xC0}), false), dd_makeCXform(256, 256, 256, 256, 1, 2, -1, 0));
    // The same bits with alpha: the fourth field, 011, is now read as 3 instead of being left at
    // 0.
    EXPECT_EQ(readCXform(Cursor({0x8C, 0xAE, 0xC0}), true), dd_makeCXform(256, 256, 256, 256, 1, 2, -1, 3));
}

TEST(MovieFile, ReadsAMovieWrittenByHand) {
    const Bytes file = {
        'F',  'W',  'S',  5,    54,   0,    0,    0,           // The header.
        0x30, 0x0A, 0x00, 0xF0, 0x80, 0x0C, 1,    0,           // 20 x 30 twips, 12.5 frames a second, one frame.
        0xBF, 0x00, 18,   0,    0,    0,    7,    0,    0x00,  // DefineShape in the long form, id 7, no bounds.
        1,    0x00, 0xFF, 0x80, 0x00, 0,    0x10,              // One solid fill, no lines, one bit a fill index.
        0x14, 0xCA, 0x01,                                      // 0 00101 00110 010100 000000 1: move, right fill.
        0xD1, 0x50, 0x00, 0x00, 0x00,                          // 1 1 0100 0 1 010100: down by 20; the end; padding.
        0x86, 0x06, 0x06, 3,    0,    7,    0,    0x00,        // PlaceObject2: id 7 at depth 3.
        0x40, 0x00, 0x00, 0x00, 0x00, 0x00,                    // ShowFrame, End, padding.
    };
    const ReaderPtr reader = dd_newBufferReader(file);
    ASSERT_EQ(readMovie(reader.get()), 0);
    const MovieClipPtr movie = reader->playClip;
    // The file sets no background, so white is expected. The rate bytes 0x80 0x0C are 0x0C80, or
    // 12.5.
    EXPECT_EQ(std::tuple(reader->version, reader->frameRate, reader->backgroundColor),
              std::tuple(5, 12.5f, 0xFFFFFFFF));
    EXPECT_EQ(std::tuple(movie->width, movie->height, movie->bytesTotal), std::tuple(1024, 1536, 54));
    // Fill index 1 in the file is entry 0 of the shape's list, since 0 in the file means no fill.
    EXPECT_EQ(outlineOf(shapeOf(movie, 7)), "M1,0 right0 L1,1 end");
    EXPECT_EQ(shapeOf(movie, 7).fills.at(0).color, 0xFFFF8000);
    ASSERT_THAT(depthsOf(*movie, 0), ElementsAre(3));
    EXPECT_EQ(movie->timeline->frames[0].items[0].character, ddMovieClip_getCharacter(movie.get(), 7));
}

TEST(MovieFile, RefusesWhatIsNoMovie) {
    const Bytes plain = MovieBuilder().bytes();
    const Bytes compressed = MovieBuilder().bytes(Packing::Compressed);
    // Takes the file by value, so each case damages a copy of its own. Bytes 4 to 7 are the
    // length, lowest byte first; setting byte 4 alone gives the lengths meant below only while the
    // plain file is under 256 bytes.
    const auto changed = [](Bytes file, size_t index, uint8_t byte) { return file.at(index) = byte, file; };
    EXPECT_EQ(readFile({}), nullptr);
    EXPECT_EQ(readFile(changed(plain, 0, 'Z')), nullptr);
    EXPECT_EQ(readFile(changed(plain, 2, 'X')), nullptr);
    EXPECT_EQ(readFile(changed(plain, 4, 7)), nullptr) << "shorter than its own header";
    // The stated length is held against the inflated body alone, which is eight bytes shorter than
    // the plain file. One byte less than that is refused, and the exact size is accepted below.
    EXPECT_EQ(readFile(changed(compressed, 4, plain.size() - 9)), nullptr) << "inflates to more than it says";
    EXPECT_EQ(readFile(changed(compressed, compressed.size() - 1, ~compressed.back())), nullptr) << "a wrong checksum";

    EXPECT_NE(readFile(changed(compressed, 4, plain.size() - 8)), nullptr) << "fills its length exactly";
    // A length beyond the real data is no error: the total falls back to the bytes that are there,
    // and for a compressed file to the inflated body.
    EXPECT_EQ(readFile(changed(plain, 7, 0xFF))->bytesTotal, std::ssize(plain)) << "claims four gigabytes";
    EXPECT_EQ(readFile(changed(compressed, 7, 0xFF))->bytesTotal, std::ssize(plain) - 8);
}

TEST(MovieFile, InflatesABodyThatIsFarLongerThanItsStream) {
    MovieBuilder movie;
    const Id sound = movie.sound(Bytes(1'000'000, 7));
    EXPECT_EQ(defined<ddSound>(readFile(movie.bytes(Packing::Compressed)), sound).data.size(), 1'000'002u);
}

TEST(MovieFile, UnscramblesFromTheAttributeOnAndStartsTheKeyAgain) {
    Writer tags;
    // Only the top bit of the attribute byte starts the unscrambling: after 0x7F the next tag is
    // still read as it stands, after 0x80 no longer.
    tags.tag(Tag::FileAttributes, {0x7F}).tag(Tag::PlaceObject2, placing(0)).tag(Tag::FileAttributes, {0x80});
    // 26 is the code of PlaceObject2. The key begins at its first entry with the first tag after
    // the attribute, and 22 tags run past its 20 entries to show that it wraps.
    for (int i = 0; i < 22; ++i) tags.tag(Tag{26 + build_settings::kTagKey[i % 20]}, placing(i + 1));
    // An unscrambled code is shifted by the key like the others, so depth 99 must not appear.
    tags.tag(Tag::PlaceObject2, placing(99));
    const std::vector<int> depths = depthsOf(*readFile(fileOf(tags)), 0);
    EXPECT_EQ(depths.size(), 23u);
    EXPECT_EQ(depths.back(), 22);
}

TEST(MovieFile, SettlesOddFrameRatesAndCounts) {
    const Cursor still(MovieBuilder(10, 10, 0));
    ASSERT_EQ(readMovie(still), 0);
    EXPECT_EQ(ddReader_getFrameRate(still), 12);

    // The total is the smaller of the header's count and one more than the frames shown, but at
    // least 1: a claim of 5 with 2 shown gives 3. Counts stop at 32767.
    for (const auto [claimed, shown, header, total] :
         {std::array{1, 3, 1, 1}, {0, 1, 0, 1}, {5, 2, 5, 3}, {32768, 1, 32767, 2}, {65535, 33000, 32767, 32767}}) {
        MovieBuilder movie;
        const Id sprite = movie.sprite(Timeline().frameCount(claimed).showFrame(shown));
        movie.frameCount(claimed).showFrame(shown);
        const MovieClipPtr root = movie.read();
        for (const ddMovieClip* clip : {root.get(), &defined<ddMovieClip>(root, sprite)}) {
            EXPECT_EQ(clip->headerFrameCount, header);
            EXPECT_EQ(ddMovieClip_getFramesTotal(clip), total);
            EXPECT_EQ(ddMovieClip_getFramesLoaded(clip), std::min(shown, 32767));
        }
    }
}

TEST(MovieFile, ASpriteEndsWithItsTagOrAtANegativeLength) {
    MovieBuilder movie;
    Writer nested;
    // The End tag in the middle does not stop the sprite, so depth 2 is read; the sprite in the
    // sprite is passed over and id 9 stays undefined. A long tag header takes six bytes, so a
    // length of -6 would lead back to the same header for ever. Reading stops there, before depth
    // 3.
    nested.u16(1).tag(Tag::PlaceObject2, placing(1)).tag(Tag::End).tag(Tag::PlaceObject2, placing(2));
    nested.tag(Tag::DefineSprite, Writer().u16(9).u16(1))
        .u16(26 << 6 | 0x3F)
        .u32(-6)
        .tag(Tag::PlaceObject2, placing(3));
    const Id stopped = movie.define(Tag::DefineSprite, nested);
    // Code 43 is a frame label. It claims 1000 bytes where the sprite has two left, and gets those
    // two.
    const Id overlong = movie.define(Tag::DefineSprite, Writer().u16(1).u16(43 << 6 | 0x3F).u32(1000).raw({'a', 'b'}));
    // Ids are handed out in order, so overlong + 1 is this sprite's own id. It is not yet defined
    // while its tags are read, and the item is left without a character.
    const Id selfish = movie.sprite(Timeline().place(1, overlong + 1));
    movie.place(4, stopped);

    const MovieClipPtr root = movie.read();
    EXPECT_THAT(depthsOf(defined<ddMovieClip>(root, stopped), 0), ElementsAre(1, 2));
    EXPECT_EQ(ddMovieClip_getCharacter(root.get(), 9), nullptr);
    EXPECT_EQ(defined<ddMovieClip>(root, overlong).frameLabels.at(0).name, "ab");
    EXPECT_EQ(defined<ddMovieClip>(root, selfish).timeline->frames[0].items[0].character, nullptr);
    EXPECT_THAT(depthsOf(*root, 0), ElementsAre(4));
}

TEST(MovieLimits, RefusesMoreTimelineItemsThanTheCeiling) {
    constexpr int kItems = 1000;
    const auto movieOf = [](int spriteFrames) {
        MovieBuilder movie;
        Timeline crowd;
        // Each frame counts the whole display list again, so few tags make many items: two sprites
        // of n frames come to 2000 * n. Two are used because the ceiling holds for the sum over
        // the movie.
        for (int depth = 0; depth < kItems; ++depth) crowd.move(depth, {});
        crowd.showFrame(spriteFrames);
        movie.sprite(crowd);
        movie.sprite(crowd);
        return movie;
    };
    EXPECT_NE(movieOf(limits::kTimelineItems / kItems / 2).read(), nullptr);
    EXPECT_EQ(movieOf(limits::kTimelineItems / kItems / 2 + 1).read(), nullptr);
}

TEST(MovieLimits, RefusesManyThingsThatWouldEachBeAllowed) {
    // Five bytes and no pixel stream, yet 500 x 500 pixels of four bytes take a million bytes in
    // memory.
    const Bytes image = Writer().u8(5).u16(500).u16(500);
    // With an opcode for each byte, one such script comes to about half the ceiling, so three go
    // beyond it.
    const Bytes script(limits::kDefinitionBytes / sizeof(_ddActionOpcode) / 2, 0);
    for (const auto& [code, body, allowed, refused] :
         {std::tuple(Tag::DefineBitsLossless, image, 10, 300), std::tuple(Tag::DefineButton, script, 0, 3)}) {
        MovieBuilder movie;
        for (int i = 0; i < refused; ++i) {
            // Reading does not use the builder up: the same movie is read here and grows on. With
            // 0 allowed this is the movie before its first definition.
            if (i == allowed) {
                EXPECT_NE(movie.read(), nullptr);
            }
            movie.define(code, body);
        }
        EXPECT_EQ(movie.read(), nullptr);
    }
}

}  // namespace
