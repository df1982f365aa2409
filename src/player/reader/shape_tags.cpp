// Shapes and morphs: their styles and their outlines. The tag doubles as the version that decides how colours are
// written, and a morph gives every style twice, for its start and for its end.
#include "player/characters/bitmap_character.h"
#include "player/characters/morph_shape.h"
#include "player/characters/shape_character.h"
#include "player/reader/outline.h"
#include "player/reader/tag_codes.h"
#include "player/reader/tags.h"

namespace {

// The byte that opens a fill style. A value not listed matches no case in readFillStyle, which
// then reads nothing more and leaves the fills as they were constructed.
enum class FillCode : uint8_t {
    Solid = 0x00,
    LinearGradient = 0x10,
    RadialGradient = 0x12,
    TiledBitmap = 0x40,
    ClippedBitmap = 0x41,
    // The engine draws all three as it draws ClippedBitmap.
    HardTiledBitmap = 0x42,
    HardClippedBitmap = 0x43,
    OtherClippedBitmap = 0x4D,
};

// The end fields are filled for morphs only and stay 0 otherwise. A default-made LineStyle is what
// an index of 0 selects.
struct LineStyle {
    int32_t width = 0;
    uint32_t color = 0;
    int32_t endWidth = 0;
    uint32_t endColor = 0;
};

// A shape in the making, with the set of styles that its records refer to just now.
struct ShapeReading {
    const ddMovieClip* clip;
    Tag version;
    _ddShape* shape;
    // Set for a morph only. Its fills are added in step with those of `shape`, so an index means
    // the same style in both.
    _ddShape* endShape = nullptr;
    // How many fills the shape had before the current set. Fills pile up over the sets, while
    // `lines` is replaced by each new one.
    int fillBase = 0;
    std::vector<LineStyle> lines = {};
    IndexWidths widths = {};
};

bool isMorph(Tag version) { return version == Tag::DefineMorphShape; }

uint32_t readColor(_ddReader* reader, Tag version) {
    return version == Tag::DefineShape3 || isMorph(version) ? readRGBA(reader) : readRGB(reader);
}

// A style takes a byte at least, so more of them than bytes is damage.
int readStyleCount(_ddReader* reader) {
    int count = readByte(reader);
    // 0xFF announces a 16-bit count: 300 is written as FF 2C 01.
    if (count == 0xFF) count = readUInt16(reader);
    if (count > restOfTag(reader)) reader->overrun = true;
    // Also 0 when the reader had overrun earlier, so callers loop over nothing.
    return reader->overrun ? 0 : count;
}

// Each stop is read into each of the gradients in turn. The stops of a morph stay paired as the file pairs them.
void readStops(_ddReader* reader, Tag version, std::initializer_list<ddGradient*> gradients) {
    const auto add = isMorph(version) ? ddGradient_append : ddGradient_add;
    const int count = readByte(reader);
    // Charged before the entries are allocated. Two gradients of 8 stops count as 2 gradients and
    // 16 entries.
    reader->account.charge(gradients.size() * (sizeof(ddGradient) + count * sizeof(ddGradientEntry)));
    for (ddGradient* gradient : gradients) ddGradient_AllocGradEntry(gradient, count);
    for (int stop = 0; stop < count && isIntact(reader); ++stop) {
        // For a morph each stop is stored as start ratio, start colour, end ratio, end colour, and
        // only then comes the next stop.
        for (ddGradient* gradient : gradients) {
            const uint8_t ratio = readByte(reader);
            add(gradient, readColor(reader, version), ratio);
        }
    }
}

GradientPtr readGradient(_ddReader* reader, Tag version) {
    GradientPtr gradient = dd_newGradient();
    readStops(reader, version, {gradient.get()});
    return gradient;
}

void readMorphGradient(_ddReader* reader, ddGradient* startGradient, ddGradient* endGradient) {
    readStops(reader, Tag::DefineMorphShape, {startGradient, endGradient});
}

void readGradientFill(_ddReader* reader, Tag version, FillCode code, _ddFill* fill, _ddFill* endFill) {
    const auto makeFill = code == FillCode::LinearGradient ? dd_newLinearGradientFill : dd_newRadialGradientFill;
    const _ddMatrix matrix = readMatrix(reader);
    if (!isMorph(version)) {
        *fill = makeFill(readGradient(reader, version), matrix);
        return;
    }
    // Both matrices precede the stops, so the end matrix must be read before any gradient.
    const _ddMatrix endMatrix = readMatrix(reader);
    GradientPtr start = dd_newGradient();
    GradientPtr end = dd_newGradient();
    readMorphGradient(reader, start.get(), end.get());
    *fill = makeFill(std::move(start), matrix);
    *endFill = makeFill(std::move(end), endMatrix);
}

// The file maps the pixels of a bitmap to twips.
_ddMatrix readBitmapMatrix(_ddReader* reader) {
    _ddMatrix matrix = readMatrix(reader);
    // A bitmap drawn at its own size has factors of kTwipsPerPixel in the file, which come out as
    // one here. The translation is left alone because readMatrix has already converted it from
    // twips.
    for (int32_t* factor : {&matrix.a, &matrix.b, &matrix.c, &matrix.d}) *factor /= kTwipsPerPixel;
    return matrix;
}

void readBitmapFill(const ddMovieClip* clip, _ddReader* reader, Tag version, FillCode code, _ddFill* fill,
                    _ddFill* endFill) {
    const auto makeFill = code == FillCode::TiledBitmap ? dd_newTiledBitmapFill : dd_newClippedBitmapFill;
    // A null result does not stop the reading: the matrices are still consumed so that the next
    // style begins at the right byte. The fill then becomes a solid 0.
    const auto* bitmap = characterAs<ddBitmapCharacter>(ddMovieClip_getCharacter(clip, readSInt16(reader)));
    const _ddMatrix matrix = readBitmapMatrix(reader);
    const _ddMatrix endMatrix = isMorph(version) ? readBitmapMatrix(reader) : matrix;
    *fill = bitmap ? makeFill(bitmap, matrix) : dd_newSolidFill(0);
    if (bitmap && isMorph(version)) *endFill = makeFill(bitmap, endMatrix);
}

void readFillStyle(const ddMovieClip* clip, _ddReader* reader, Tag version, _ddFill* fill, _ddFill* endFill) {
    switch (const FillCode code{readByte(reader)}) {
        case FillCode::Solid:
            *fill = dd_newSolidFill(readColor(reader, version));
            // The end colour follows the start colour directly, and in a morph both carry alpha.
            if (isMorph(version)) *endFill = dd_newSolidFill(readRGBA(reader));
            break;
        case FillCode::LinearGradient:
        case FillCode::RadialGradient: readGradientFill(reader, version, code, fill, endFill); break;
        case FillCode::TiledBitmap:
        case FillCode::ClippedBitmap:
        case FillCode::HardTiledBitmap:
        case FillCode::HardClippedBitmap:
        case FillCode::OtherClippedBitmap: readBitmapFill(clip, reader, version, code, fill, endFill); break;
    }
}

void readFillStyleArray(const ddMovieClip* clip, _ddReader* reader, Tag version, _ddShape* shape, _ddShape* endShape) {
    const int count = readStyleCount(reader);
    // Charged for both shapes of a morph before anything is allocated. If the charge is refused,
    // no fill is read and the reader stays just behind the count.
    if (!reader->account.charge(count * sizeof(_ddFill) * (endShape ? 2 : 1))) return;
    ddShape_AllocFills(shape, count);
    // Damage can end this early, so the shape may hold fewer fills than `count`. Indexes are
    // therefore checked against ddShape_getNFills, not against the count from the file.
    for (int i = 0; i < count && isIntact(reader); ++i) {
        _ddFill fill;
        _ddFill endFill;
        readFillStyle(clip, reader, version, &fill, &endFill);
        ddShape_addFill(shape, std::move(fill));
        // Added even if readFillStyle left it untouched, because a missing entry would shift the
        // later end fills against the start fills.
        if (endShape) ddShape_addFill(endShape, std::move(endFill));
    }
}

std::vector<LineStyle> readLineStyleArray(_ddReader* reader, Tag version) {
    // readStyleCount has bounded the count by the bytes left in the tag, which also bounds this
    // allocation.
    std::vector<LineStyle> lines(readStyleCount(reader));
    for (LineStyle& line : lines) {
        line.width = readUInt16(reader);
        // A morph stores both widths first and then both colours.
        if (isMorph(version)) line.endWidth = readUInt16(reader);
        line.color = readColor(reader, version);
        if (isMorph(version)) line.endColor = readRGBA(reader);
    }
    return lines;
}

void readStyles(_ddReader* reader, ShapeReading* reading) {
    // Taken before the new fills arrive. With 3 fills present and 2 added, the base is 3 and the
    // indexes 1 and 2 are accepted.
    reading->fillBase = ddShape_getNFills(reading->shape);
    readFillStyleArray(reading->clip, reader, reading->version, reading->shape, reading->endShape);
    // The old lines can go, because the shape is given the values of a line and not its index.
    reading->lines = readLineStyleArray(reader, reading->version);
    reading->widths = readIndexWidths(reader);
}

// Counts from 1. An index beyond the styles is 0, which means none.
int readStyleIndex(_ddReader* reader, int bits, int styleCount) {
    const int index = static_cast<int>(readBits(reader, bits));
    // With 5 styles, an index of 9 read from 4 bits becomes 0.
    return index <= styleCount ? index : 0;
}

Flags<StyleChange> readStyleChanges(_ddReader* reader) {
    // Five bits cover exactly the flags of StyleChange, from 0x01 to 0x10.
    return Flags<StyleChange>::fromWord(static_cast<uint8_t>(readBits(reader, 5)));
}

// False at the end record, here and below.
bool readShapeRec(_ddReader* reader, ShapeReading* reading) {
    _ddShape* shape = reading->shape;
    if (readBits(reader, 1)) {
        readEdge(reader, shape);
        return true;
    }
    const Flags<StyleChange> changes = readStyleChanges(reader);
    const int base = reading->fillBase;
    // Each call consumes bits, so it is made only under its flag. The limit is the size of the
    // current set, not of all fills in the shape.
    const auto readFill = [&] { return readStyleIndex(reader, reading->widths.fill, ddShape_getNFills(shape) - base); };
    if (changes.has(StyleChange::Move)) readMove(reader, shape, changes);
    if (changes.has(StyleChange::LeftFill)) ddShape_setLeftFill(shape, base, readFill());
    if (changes.has(StyleChange::RightFill)) ddShape_setRightFill(shape, base, readFill());
    if (changes.has(StyleChange::Line)) {
        const int index = readStyleIndex(reader, reading->widths.line, static_cast<int>(reading->lines.size()));
        const LineStyle line = index > 0 ? reading->lines[index - 1] : LineStyle();
        ddShape_setLine(shape, line.width, line.color, line.endWidth, line.endColor);
    }
    // Last, because the indexes above still refer to the old set and have its widths. This
    // replaces the base, the lines and the widths for the records that follow.
    if (changes.has(StyleChange::NewStyles)) readStyles(reader, reading);
    return changes.word() != 0;
}

// The start of a morph differs from a shape only in its styles.
constexpr auto& readMorphShapeRec = readShapeRec;

// The end outline takes only edges and moves, since its styles were read along with those of the
// start. Another change flag keeps the outline going, but no data is read for it.
bool readMorphEndShapeRec(_ddReader* reader, _ddShape* shape) {
    if (readBits(reader, 1)) {
        readEdge(reader, shape);
        return true;
    }
    const Flags<StyleChange> changes = readStyleChanges(reader);
    if (changes.has(StyleChange::Move)) readMove(reader, shape, changes);
    return changes.word() != 0;
}

void readShapeTag(ddMovieClip* clip, _ddReader* reader, Tag version) {
    const uint16_t id = readUInt16(reader);
    const _ddRect bounds = readRect(reader);
    ShapePtr shape = dd_newShape();
    // Holds plain pointers only. The shape stays owned by `shape` until it is moved into the
    // character at the end.
    ShapeReading reading{clip, version, shape.get()};
    readStyles(reader, &reading);
    readOutline(reader, shape.get(), [&] { return readShapeRec(reader, &reading); });
    ddShape_setBounds(shape.get(), bounds);
    defineCharacter(clip, reader, id, dd_newShapeCharacter(std::move(shape)));
}

}  // namespace

void readDefineShape(ddMovieClip* clip, _ddReader* reader) { readShapeTag(clip, reader, Tag::DefineShape); }
void readDefineShape2(ddMovieClip* clip, _ddReader* reader) { readShapeTag(clip, reader, Tag::DefineShape2); }
void readDefineShape3(ddMovieClip* clip, _ddReader* reader) { readShapeTag(clip, reader, Tag::DefineShape3); }

void readDefineMorphShape(ddMovieClip* clip, _ddReader* reader) {
    constexpr _ddRect kNoBounds = dd_makeRect(0, 0, 0, 0);
    const uint16_t id = readUInt16(reader);
    // A morph whose start or end bounds are all 0 is not defined at all.
    if (readRect(reader) == kNoBounds) return;
    if (readRect(reader) == kNoBounds) return;
    const uint32_t startLength = readUInt32(reader);
    // The length counts from just behind itself and covers the styles and the start outline. At
    // offset 500 with a length of 200 but only 150 bytes left, the end edges are put at 650.
    const uint32_t endEdges = ddReader_getOffset(reader) + std::min(startLength, ddReader_getRemaining(reader));

    ShapePtr start = dd_newShape();
    ShapePtr end = dd_newShape();
    ShapeReading reading{clip, Tag::DefineMorphShape, start.get(), end.get()};
    readStyles(reader, &reading);
    // Stops at the end record or once the offset reaches the end edges, whichever is first.
    readOutline(reader, start.get(),
                [&] { return ddReader_getOffset(reader) < endEdges && readMorphShapeRec(reader, &reading); });
    // Skips what the start outline left unread, but does not go back if its last record ran past
    // the end edges.
    ddReader_setOffset(reader, std::max(ddReader_getOffset(reader), endEdges));
    // Read only to step over the byte, as the end outline has no style indexes. Reading it also
    // drops the bits left over from the start outline.
    readIndexWidths(reader);
    readOutline(reader, end.get(), [&] { return readMorphEndShapeRec(reader, end.get()); });
    defineCharacter(clip, reader, id, dd_newMorphShape(std::move(start), std::move(end)));
}

bool shapeChange(_ddShape* shape, int index) {
    // Record 0 and anything outside the list are refused. For the rest only the type is
    // overwritten, and the other fields of the record stay.
    if (index < 1 || index >= std::ssize(shape->records)) return false;
    shape->records[index].type = ShapeRecordType{255};
    return true;
}
