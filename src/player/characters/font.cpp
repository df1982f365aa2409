/*
 * Builds a font and answers lookups in two steps: a character code gives a glyph index, and the
 * index gives an outline or an advance. Both steps check their range, so kNoGlyph can go straight
 * into the second and gives null or 0.
 */
#include "player/characters/font.h"

namespace {

void dd_destroyFont(ddFont* font) { delete font; }

bool hasSlot(const ddFont* font, int index) { return index >= 0 && index < ddFont_getGlyphNum(font); }
bool hasCode(const ddFont* font, int code) { return code >= 0 && code < std::ssize(font->codeTable); }

}  // namespace

std::shared_ptr<ddFont> dd_newFont(int count, std::string_view name) {
    std::shared_ptr<ddFont> font(new ddFont, dd_destroyFont);
    font->name = name;
    // The table is made only here. A font begun with a count of 0 can still grow glyphs, but goes
    // on ignoring character codes.
    if (count > 0) {
        font->glyphs.resize(count);
        font->codeTable.assign(ddFont::kCodeTableSize, ddFont::kNoGlyph);
    }
    return font;
}

void ddFont_addGlyph(ddFont* font, ShapePtr shape, int index) {
    if (index < 0) return;
    if (!hasSlot(font, index)) font->glyphs.resize(static_cast<size_t>(index) + 1);
    font->glyphs[index].shape = std::move(shape);
}

void ddFont_addCharCode(ddFont* font, int glyphIndex, int code) {
    if (hasCode(font, code)) font->codeTable[code] = glyphIndex;
}

int ddFont_getGlyphCode(const ddFont* font, int code) {
    return hasCode(font, code) ? font->codeTable[code] : ddFont::kNoGlyph;
}

_ddShape* ddFont_getGlyph(const ddFont* font, int index) {
    return hasSlot(font, index) ? font->glyphs[index].shape.get() : nullptr;
}

int32_t ddFont_getGlyphAdvance(const ddFont* font, int index) {
    if (!hasSlot(font, index)) return 0;
    const ddFont::Glyph& glyph = font->glyphs[index];
    // A stored advance wins, even a negative one. Only 0 with a shape present measures the bounds.
    return glyph.advance != 0 || !glyph.shape ? glyph.advance : ddRect_getWidth(ddShape_getBounds(glyph.shape.get()));
}

int ddFont_getGlyphNum(const ddFont* font) { return font ? static_cast<int>(font->glyphs.size()) : 0; }
