/*
 * Builds a text record by record: settings and glyphs go to the last record, and a new record
 * takes over its style and pen position.
 */
#include "player/characters/text.h"

namespace {

void dd_destroyText(ddText* text) { delete text; }

}  // namespace

std::shared_ptr<ddText> dd_newText() { return {new ddText, dd_destroyText}; }

TextRecord* ddText_newRecord(ddText* text) {
    const TextRecord& current = text->records.back();
    // Both xOffset and runningX start at the old runningX: after advances of 600 and 500 from 0,
    // the next record starts at 1100.
    TextRecord next{
        current.font, current.color, current.height, current.runningX, current.yOffset, current.runningX, {}};
    return &text->records.emplace_back(std::move(next));
}

void ddText_addGlyph(ddText* text, int index, int32_t advance) {
    TextRecord& record = text->records.back();
    record.glyphs.push_back({index, advance});
    // Added in 64 bits, so that the sum cannot overflow before it is clamped.
    record.runningX = clampCoordinate(int64_t{record.runningX} + advance);
}
