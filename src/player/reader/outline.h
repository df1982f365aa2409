// The bit-packed records that the outlines of shapes, morphs and glyphs have in common.
#pragma once

#include <cstdint>

#include "foundation/flags.h"
#include "graphics/shape.h"
#include "player/reader/tags.h"

/// What a record that is no edge changes. One that changes nothing ends the outline.
enum class StyleChange : uint8_t { Move = 0x01, LeftFill = 0x02, RightFill = 0x04, Line = 0x08, NewStyles = 0x10 };

/// How many bits the style indexes of an outline take.
struct IndexWidths {
    int fill = 0;
    int line = 0;
};

IndexWidths readIndexWidths(_ddReader* reader);

/// What follows the first bit of an edge record.
void readEdge(_ddReader* reader, _ddShape* shape);

/// Reads where the pen goes. A move to the origin along with all three styles starts a new path.
void readMove(_ddReader* reader, _ddShape* shape, Flags<StyleChange> changes);

/// Starts the pen at the origin, calls `readRecord` until it answers false or the data ends, and closes the outline.
template <class ReadRecord>
void readOutline(_ddReader* reader, _ddShape* shape, ReadRecord readRecord) {
    reader->penX = reader->penY = 0;
    for (bool more = true; more && hasMore(reader);) {
        const size_t before = shape->records.size();
        more = readRecord();
        reader->account.charge((shape->records.size() - before) * sizeof(_ddShapeRecord));
    }
    ddShape_end(shape);
    shape->records.shrink_to_fit();
}
