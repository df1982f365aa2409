// A static text: runs of glyphs of embedded fonts, each in one font, colour and height.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/matrix.h"
#include "graphics/rect.h"
#include "player/characters/character.h"

struct ddFont;

struct TextGlyph {
    int index = 0;
    int32_t advance = 0;
};

/// Positions and advances are in 1/1024 pixel.
struct TextRecord {
    /// Null for none.
    ddFont* font = nullptr;
    uint32_t color = 0xFF000000;
    /// In twips. Glyphs are 1024 twips to the em, so it is also their scale as a fixed-point factor.
    int32_t height = kFixedOne;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    /// Where the next glyph goes.
    int32_t runningX = 0;
    std::vector<TextGlyph> glyphs;
};

struct ddText final : ddCharacter {
    static constexpr CharacterType kType = CharacterType::Text;
    ddText() : ddCharacter(kType) {}

    /// Never empty; the last one is the current record.
    std::vector<TextRecord> records = std::vector<TextRecord>(1);
    _ddRect bounds;
    _ddMatrix matrix = ddEmptyMatrix;
};

std::shared_ptr<ddText> dd_newText();
/// Starts a record that goes on where, and as, the current one ends.
TextRecord* ddText_newRecord(ddText* text);
void ddText_addGlyph(ddText* text, int index, int32_t advance);

inline void ddText_setBounds(ddText* text, const _ddRect& bounds) { text->bounds = bounds; }
inline void ddText_setMatrix(ddText* text, const _ddMatrix& matrix) { text->matrix = matrix; }
inline void ddText_setFont(ddText* text, ddFont* font) { text->records.back().font = font; }
inline void ddText_setColor(ddText* text, uint32_t color) { text->records.back().color = color; }
inline void ddText_setHeight(ddText* text, int32_t height) { text->records.back().height = height; }
inline void ddText_setXOffset(ddText* text, int32_t x) {
    text->records.back().xOffset = x;
    text->records.back().runningX = x;
}
inline void ddText_setYOffset(ddText* text, int32_t y) { text->records.back().yOffset = y; }
