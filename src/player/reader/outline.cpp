/*
 * Turns the bit-packed edge and move records of an outline into calls on a shape. The pen lives in
 * the reader, in twips, and each step is added there before the sum is converted to fixed point,
 * so rounding does not pile up from edge to edge. Fields are consumed in file order, and a record
 * that overruns the data adds nothing to the shape.
 */
#include "player/reader/outline.h"

namespace {

struct Point {
    int32_t x;
    int32_t y;
};

Point penOf(const _ddReader* reader) { return {twipsToFixed(reader->penX), twipsToFixed(reader->penY)}; }

Point movePen(_ddReader* reader, int32_t dx, int32_t dy) {
    // Added in 64 bits, so a huge step pins the pen at the int32 limit instead of overflowing.
    reader->penX = clampToInt32(int64_t{reader->penX} + dx);
    reader->penY = clampToInt32(int64_t{reader->penY} + dy);
    return penOf(reader);
}

Point readStep(_ddReader* reader, int bits) {
    // Read in its own statement, because the order in which arguments are evaluated is open and x
    // comes first.
    const int32_t dx = readSBits(reader, bits);
    return movePen(reader, dx, readSBits(reader, bits));
}

void readLine(_ddReader* reader, _ddShape* shape, int bits) {
    const bool general = readBits(reader, 1);
    // This bit exists only when the line is not general. Bits 0 and 1 mean a vertical line, where
    // only dy follows.
    const bool vertical = !general && readBits(reader, 1);
    const int32_t dx = vertical ? 0 : readSBits(reader, bits);
    const int32_t dy = general || vertical ? readSBits(reader, bits) : 0;
    const Point end = movePen(reader, dx, dy);
    if (!reader->overrun) ddShape_lineTo(shape, end.x, end.y, twipsToFixed(dx), twipsToFixed(dy));
}

void readCurve(_ddReader* reader, _ddShape* shape, int bits) {
    const Point control = readStep(reader, bits);
    const Point anchor = readStep(reader, bits);
    if (!reader->overrun) ddShape_curveTo(shape, control.x, control.y, anchor.x, anchor.y);
}

}  // namespace

IndexWidths readIndexWidths(_ddReader* reader) {
    const uint8_t widths = readByte(reader);
    return {widths >> 4, widths & 0xF};
}

void readEdge(_ddReader* reader, _ddShape* shape) {
    const bool straight = readBits(reader, 1);
    // Four bits hold 0 to 15, so a delta is 2 to 17 bits wide.
    const int bits = static_cast<int>(readBits(reader, 4)) + 2;
    straight ? readLine(reader, shape, bits) : readCurve(reader, shape, bits);
}

void readMove(_ddReader* reader, _ddShape* shape, Flags<StyleChange> changes) {
    const int bits = static_cast<int>(readBits(reader, 5));
    // An absolute position, not a step. A width of 0 reads nothing and gives 0.
    reader->penX = readSBits(reader, bits);
    reader->penY = readSBits(reader, bits);
    if (reader->overrun) return;
    const bool allStyles =
        changes.has(StyleChange::LeftFill) && changes.has(StyleChange::RightFill) && changes.has(StyleChange::Line);
    if (allStyles && reader->penX == 0 && reader->penY == 0) {
        ddShape_newPath(shape);
    } else {
        const Point pen = penOf(reader);
        ddShape_moveTo(shape, pen.x, pen.y);
    }
}
