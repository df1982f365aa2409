// An embedded font: glyph outlines by index, and a table from character codes to glyphs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/shape.h"
#include "player/characters/character.h"

/// Lengths are in 1/1024 pixel.
struct ddFont final : ddCharacter {
    static constexpr CharacterType kType = CharacterType::Font;
    static constexpr int kCodeTableSize = 256;
    static constexpr int kNoGlyph = -1;

    struct Glyph {
        /// Null for an empty slot.
        ShapePtr shape;
        /// 0 stands for the width of the shape.
        int32_t advance = 0;
    };

    ddFont() : ddCharacter(kType) {}

    std::vector<Glyph> glyphs;
    std::string name;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t leading = 0;
    /// The glyph of each character code. A font made without glyphs has no table.
    std::vector<int> codeTable;
};

std::shared_ptr<ddFont> dd_newFont(int count, std::string_view name);
/// Grows the font as far as it takes.
void ddFont_addGlyph(ddFont* font, ShapePtr shape, int index);
/// Ignores a code beyond the table.
void ddFont_addCharCode(ddFont* font, int glyphIndex, int code);

/// The index of the code's glyph, or kNoGlyph.
int ddFont_getGlyphCode(const ddFont* font, int code);
/// Null for a glyph that the font lacks.
_ddShape* ddFont_getGlyph(const ddFont* font, int index);
int32_t ddFont_getGlyphAdvance(const ddFont* font, int index);
/// 0 for no font.
int ddFont_getGlyphNum(const ddFont* font);
