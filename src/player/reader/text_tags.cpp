// Fonts, static texts and edit texts.
#include "player/characters/font.h"
#include "player/characters/text.h"
#include "player/characters/text_field.h"
#include "player/reader/outline.h"
#include "player/reader/tag_codes.h"
#include "player/reader/tags.h"

namespace {

// The byte is the one after the id in readDefineFont2. Wide codes are 0x04 there but 0x01 in the
// byte that readFontInfo reads, so the two enums can't stand in for each other.
enum class FontFlag : uint8_t { WideCodes = 0x04, WideOffsets = 0x08, Layout = 0x80 };
enum class FontInfoFlag : uint8_t { WideCodes = 0x01 };
enum class TextChange : uint8_t { XOffset = 0x01, YOffset = 0x02, Color = 0x04, Font = 0x08 };

// What becomes of a glyph that has nothing after its first byte.
enum class BlankGlyph { NoShape, EmptyShape };

int32_t readTwips(_ddReader* reader) { return twipsToFixed(readSInt16(reader)); }

// A length byte comes first. The whole block is read, but the name stops at its first zero: a
// length of 5 over "Abc" and two zeros gives "Abc" and still leaves the reader behind all five
// bytes.
std::string readName(_ddReader* reader) {
    const auto bytes = readBlock_noAlloc(reader, readByte(reader));
    return {bytes.begin(), std::find(bytes.begin(), bytes.end(), 0)};
}

ddFont* readFont(const ddMovieClip* clip, _ddReader* reader) {
    return characterAs<ddFont>(readCharacter(clip, reader));
}

// A glyph has one fill and no line, whatever indexes its records give. False at the end record.
bool readGlyphShapeRec(_ddReader* reader, _ddShape* shape, const IndexWidths& widths) {
    // A set bit marks an edge. Otherwise the record is a style change, whose parts follow in the
    // fixed order move, left fill, right fill, line.
    if (readBits(reader, 1)) {
        readEdge(reader, shape);
        return true;
    }
    if (readBits(reader, 1)) return true;
    const auto changes = Flags<StyleChange>::fromWord(static_cast<uint8_t>(readBits(reader, 4)));
    if (changes.has(StyleChange::Move)) readMove(reader, shape, StyleChange::Move);
    if (changes.has(StyleChange::LeftFill)) {
        // The index is thrown away but has to be read, or the next field would start at the wrong
        // bit.
        readBits(reader, widths.fill);
        ddShape_setLeftFill(shape, 0, 1);
    }
    if (changes.has(StyleChange::RightFill)) {
        readBits(reader, widths.fill);
        ddShape_setRightFill(shape, 0, 1);
    }
    if (changes.has(StyleChange::Line)) {
        readBits(reader, widths.line);
        ddShape_setLine(shape, 0, 0, 0, 0);
    }
    // Six zero bits in a row, the two tested singly and the four of the changes, are the end
    // record.
    return changes.word() != 0;
}

ShapePtr readGlyph(_ddReader* reader, uint32_t length, BlankGlyph blank) {
    const ReaderFence glyph(reader, length);
    const IndexWidths widths = readIndexWidths(reader);
    // The widths take the first byte, so this asks whether anything comes after them. A font from
    // readDefineFont keeps a null glyph here, one from readDefineFont2 goes on to an empty shape.
    // The test must come after the widths have been read.
    if (blank == BlankGlyph::NoShape && !hasMore(reader)) return nullptr;
    ShapePtr shape = dd_newShape();
    readOutline(reader, shape.get(), [&] { return readGlyphShapeRec(reader, shape.get(), widths); });
    return shape;
}

// The glyphs follow one another; `ends` says where each stops, counted from `table`, the start of the offset table.
std::shared_ptr<ddFont> readGlyphs(_ddReader* reader, std::string_view name, uint32_t table,
                                   std::span<const uint32_t> ends, BlankGlyph blank) {
    // Charged before the font and its glyphs are made. An overdrawn account shows in isIntact, so
    // the count below drops to 0 and defineCharacter later turns the empty font away.
    reader->account.charge(ddFont::kCodeTableSize * sizeof(int) +
                           ends.size() * (sizeof(ddFont::Glyph) + sizeof(_ddShape)));
    const int count = isIntact(reader) ? static_cast<int>(ends.size()) : 0;
    auto font = dd_newFont(count, name);
    for (int index = 0; index < count; ++index) {
        // Counted from the table, as the ends are, so the two can be subtracted. An end that lies
        // before the start gives length 0 instead of wrapping round: start 40 and end 52 give 12
        // bytes, start 40 and end 30 give 40 - 40 = 0.
        const uint32_t start = ddReader_getOffset(reader) - table;
        ddFont_addGlyph(font.get(), readGlyph(reader, std::max(ends[index], start) - start, blank), index);
    }
    return font;
}

// The list grows as offsets are read, so a count larger than the tag can back costs no memory up
// front. A count of -1, which readDefineFont passes for an empty font, gives an empty list because
// the comparison is signed.
std::vector<uint32_t> readOffsets(_ddReader* reader, int count, bool wide) {
    std::vector<uint32_t> offsets;
    while (std::ssize(offsets) < count && isIntact(reader)) {
        offsets.push_back(wide ? readUInt32(reader) : readUInt16(reader));
    }
    return offsets;
}

// The count is only an upper bound and is cut to the whole codes left in the tag: with 5 bytes
// left, wide codes give 2 and narrow ones 5. That lets the font info readers pass the number of
// remaining bytes as the count.
void readCodes(_ddReader* reader, ddFont* font, int count, bool wide) {
    count = std::min(count, restOfTag(reader) / (wide ? 2 : 1));
    for (int glyph = 0; glyph < count; ++glyph)
        ddFont_addCharCode(font, glyph, wide ? readUInt16(reader) : readByte(reader));
}

// The bounds of the glyphs and the kerning table follow, and are of no use here.
void readLayout(_ddReader* reader, ddFont* font) {
    // Three metrics and one advance per glyph, two bytes each: 10 glyphs need 26 bytes. With fewer
    // left nothing is set, so a font never gets half a layout.
    if (restOfTag(reader) < (3 + ddFont_getGlyphNum(font)) * 2) return;
    font->ascent = readTwips(reader);
    font->descent = readTwips(reader);
    font->leading = readTwips(reader);
    for (ddFont::Glyph& glyph : font->glyphs) glyph.advance = readTwips(reader);
}

// False at the end record.
bool readTextRecord(const ddMovieClip* clip, _ddReader* reader, ddText* text, Tag version, int glyphBits,
                    int advanceBits) {
    const auto changes = Flags<TextChange>::fromWord(readByte(reader));
    if (changes.word() == 0) return false;
    // While the front record has no glyphs it is filled in place, so the first record read needs
    // no new one.
    if (!text->records.front().glyphs.empty()) ddText_newRecord(text);
    if (changes.has(TextChange::Font)) ddText_setFont(text, readFont(clip, reader));
    if (changes.has(TextChange::Color)) {
        // DefineText2 stores an alpha byte as well. Reading the other form would shift the fields
        // behind it by one byte.
        ddText_setColor(text, version == Tag::DefineText2 ? readRGBA(reader) : readRGB(reader));
    }
    if (changes.has(TextChange::XOffset)) ddText_setXOffset(text, readTwips(reader));
    if (changes.has(TextChange::YOffset)) ddText_setYOffset(text, readTwips(reader));
    // The height depends on the font flag but is stored after the offsets, which is why that flag
    // is tested twice.
    if (changes.has(TextChange::Font)) ddText_setHeight(text, readUInt16(reader));

    const int count = readByte(reader);
    // The result of the charge isn't looked at here. The loop's isIntact sees an overdrawn account
    // and adds no glyph.
    reader->account.charge(sizeof(TextRecord) + count * sizeof(TextGlyph));
    for (int glyph = 0; glyph < count && isIntact(reader); ++glyph) {
        const auto index = static_cast<int>(readBits(reader, glyphBits));
        ddText_addGlyph(text, index, twipsToFixed(readSBits(reader, advanceBits)));
    }
    return true;
}

void readTextTag(ddMovieClip* clip, _ddReader* reader, Tag version) {
    const uint16_t id = readUInt16(reader);
    const auto text = dd_newText();
    ddText_setBounds(text.get(), readRect(reader));
    ddText_setMatrix(text.get(), readMatrix(reader));
    const int glyphBits = readByte(reader);
    const int advanceBits = readByte(reader);
    // Glyph indexes and advances are handled as fields of at most 32 bits. With a wider one the
    // tag is given up before the text is defined.
    if (glyphBits > 32 || advanceBits > 32) return;
    // Ends at a record with no changes, at the end of the tag or at damage. Only damage keeps
    // defineCharacter from adding the text, so a missing end record does no harm.
    while (hasMore(reader) && readTextRecord(clip, reader, text.get(), version, glyphBits, advanceBits)) {
    }
    defineCharacter(clip, reader, id, text);
}

}  // namespace

void readDefineFont(ddMovieClip* clip, _ddReader* reader) {
    const uint16_t id = readUInt16(reader);
    // Taken before the first offset is read, since the offsets count from here.
    const uint32_t table = ddReader_getOffset(reader);
    // The first offset is the size of the table; the last glyph ends with the tag.
    const int count = hasMore(reader) ? readUInt16(reader) / 2 : 0;
    // Each offset after the first is where the glyph before it stops. A first offset of 20 means
    // 10 glyphs, so 9 more offsets are read, and the tenth end is added below.
    std::vector<uint32_t> ends = readOffsets(reader, count - 1, false);
    if (count > 0) ends.push_back(UINT32_MAX);
    defineCharacter(clip, reader, id, readGlyphs(reader, {}, table, ends, BlankGlyph::NoShape));
}

void readDefineFont2(ddMovieClip* clip, _ddReader* reader) {
    const uint16_t id = readUInt16(reader);
    const auto flags = Flags<FontFlag>::fromWord(readByte(reader));
    skipBytes(reader, 1);  // The language.
    const std::string name = readName(reader);
    const int count = readUInt16(reader);
    const uint32_t table = ddReader_getOffset(reader);
    const bool wideOffsets = flags.has(FontFlag::WideOffsets);
    // What remains are the starts of the later glyphs and then the start of the code table, which
    // serve as ends. With 3 glyphs the table has 4 entries: the first is skipped and the other 3
    // end glyphs 0, 1 and 2.
    if (count > 0) skipBytes(reader, wideOffsets ? 4 : 2);  // Where the first glyph starts.
    const auto font = readGlyphs(reader, name, table, readOffsets(reader, count, wideOffsets), BlankGlyph::EmptyShape);
    // Defined before the codes and the layout are read, so damage in those doesn't cost the movie
    // its glyphs. What is read later goes into the same font object.
    defineCharacter(clip, reader, id, font);
    if (count == 0) return;
    readCodes(reader, font.get(), count, flags.has(FontFlag::WideCodes));
    if (flags.has(FontFlag::Layout)) readLayout(reader, font.get());
}

void readFontInfo(ddMovieClip* clip, _ddReader* reader) {
    ddFont* font = readFont(clip, reader);
    std::string name = readName(reader);
    const auto flags = Flags<FontInfoFlag>::fromWord(readByte(reader));
    // Tested once the fields before the codes have been read and before the font is touched, so a
    // tag cut short there leaves the old name and codes in place.
    if (!font || !isIntact(reader)) return;
    font->name = std::move(name);
    readCodes(reader, font, restOfTag(reader), flags.has(FontInfoFlag::WideCodes));
}

void readFontInfo2(ddMovieClip* clip, _ddReader* reader) {
    ddFont* font = readFont(clip, reader);
    // A name of 5 bytes means 7 to skip. The font keeps the name it has, and its codes are read as
    // wide without a look at the flags.
    skipBytes(reader, readByte(reader) + 2);  // The name, the flags and the language.
    if (font) readCodes(reader, font, restOfTag(reader), true);
}

void readDefineText(ddMovieClip* clip, _ddReader* reader) { readTextTag(clip, reader, Tag::DefineText); }
void readDefineText2(ddMovieClip* clip, _ddReader* reader) { readTextTag(clip, reader, Tag::DefineText2); }

// Movies rely on every field but the maximum length being read whatever the flags say. A tag that leaves some out is
// misread and may end early, and still gives its field.
void readTextField(ddMovieClip* clip, _ddReader* reader) {
    const uint16_t id = readUInt16(reader);
    const auto definition = dd_newTextField();
    ddTextField* field = definition.get();
    ddTextField_setBounds(field, readRect(reader));
    ddTextField_setFlags(field, Flags<TextFieldFlag>::fromWord(readUInt16(reader)));
    // Added while the reader is still intact, because defineCharacter would refuse the field after
    // an overrun further on. The setters below work on the same object through the plain pointer.
    defineCharacter(clip, reader, id, definition);

    ddTextField_setFont(field, readFont(clip, reader));
    ddTextField_setHeight(field, readUInt16(reader));
    ddTextField_setColor(field, readRGBA(reader));
    // Relies on the flags having been set above. This is the one field whose presence depends on
    // them.
    if (field->flags.has(TextFieldFlag::HasMaxLength)) ddTextField_setLength(field, readUInt16(reader));
    ddTextField_justify(field, TextAlignment{readByte(reader)});
    ddTextField_setLeftMargin(field, readUInt16(reader));
    ddTextField_setRightMargin(field, readUInt16(reader));
    ddTextField_setIndentation(field, readUInt16(reader));
    ddTextField_setLineSpacing(field, readSInt16(reader));
    ddTextField_setVariableName(field, readString(reader));
    if (hasMore(reader)) ddTextField_setText(field, readString(reader));
}
