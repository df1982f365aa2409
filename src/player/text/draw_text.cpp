/*
 * Flattens a static text's records into one list of glyph outlines, each stored with its own scale
 * and position. The update, draw and measuring methods then combine that stored placement with the
 * matrices of the moment, so nothing is rebuilt when the text moves. The list is empty when the
 * script turn cannot pay for it and cut short when the glyph stock runs low.
 */
#include "player/text/draw_text.h"

#include <algorithm>

#include "action/script_turn.h"
#include "graphics/shape_drawing.h"
#include "graphics/update_list.h"
#include "player/characters/font.h"
#include "player/characters/text.h"

namespace {

// The rightmost matrix acts first: a glyph passes through its placement, then the definition's
// text matrix, the drawable's matrix and the parent's.
_ddMatrix glyphSpace(const ddDrawText* text, const _ddMatrix& parentMatrix) {
    return ddMatrix_multiply(ddMatrix_multiply(parentMatrix, text->matrix), text->textMatrix);
}

void addGlyphs(ddDrawText* text, const TextRecord& record, size_t ceiling) {
    int x = record.xOffset;
    for (const TextGlyph& glyph : record.glyphs) {
        if (text->glyphs.size() == ceiling) return;
        if (_ddShape* outline = ddFont_getGlyph(record.font, glyph.index)) {
            ShapeInstancePtr instance = dd_newShapeInstance(outline);
            ddShapeInstance_setGlyphColor(instance.get(), record.color);
            text->glyphs.push_back(
                {std::move(instance), dd_makeMatrix(record.height, 0, 0, record.height, x, record.yOffset)});
        }
        // The pen moves on even when the font has no outline for the glyph, so that later glyphs
        // keep their places.
        x = clampCoordinate(int64_t{x} + glyph.advance);
    }
}

}  // namespace

void ddDrawText::getUpdateList(ddUpdateList* list, const _ddMatrix& parentMatrix) {
    const _ddMatrix space = glyphSpace(this, parentMatrix);
    bounds = ddInvalidRect;
    for (const Glyph& glyph : glyphs) {
        ddShapeInstance_getUpdateList2(glyph.instance.get(), list, ddMatrix_multiply(space, glyph.placement));
        bounds = ddRect_containRect(bounds, glyph.instance->bounds);
    }
}

void ddDrawText::drawInImage(const DrawTarget& target, const _ddMatrix& parentMatrix, const _ddCXform& parentCXform) {
    const _ddMatrix space = glyphSpace(this, parentMatrix);
    const _ddCXform colors = ddCXform_compose(parentCXform, cxform);
    for (const Glyph& glyph : glyphs) {
        DrawTextShapeInstance(glyph.instance.get(), ddMatrix_multiply(space, glyph.placement), colors, target.render);
    }
}

// Measures the outlines rather than the instances' bounds, which the update pass works with, so it
// does not depend on one having run.
_ddRect ddDrawText::getRect() {
    const _ddMatrix space = glyphSpace(this, ddIdentityMatrix);
    _ddRect rect = ddInvalidRect;
    for (const Glyph& glyph : glyphs) {
        const _ddRect outline = ddShape_getBounds(glyph.instance->shape);
        rect = ddRect_containRect(rect, ddMatrix_applyRect(ddMatrix_multiply(space, glyph.placement), outline));
    }
    return rect;
}

DrawableHolder<ddDrawText> dd_newDrawText(ddText* definition) {
    auto text = makeDrawable<ddDrawText>();
    text->character = shareCharacter(definition);
    text->textMatrix = definition->matrix;

    size_t count = 0;
    for (const TextRecord& record : definition->records) count += record.glyphs.size();
    // Charged before the claim, so a refused text has no glyphs and takes nothing from the stock.
    if (!ScriptTurn::charge(definition->records.size() + count)) return text;
    count = text->share.claim(count);
    text->glyphs.reserve(count);
    for (const TextRecord& record : definition->records) {
        if (record.font) addGlyphs(text.get(), record, count);
    }
    return text;
}

bool ddDrawText_hitTest(const _ddMatrix& matrix, ddDrawText* text, int x, int y) {
    return std::ranges::any_of(text->glyphs, [&](const ddDrawText::Glyph& glyph) {
        return ddShapeInstance_hitTest(matrix, glyph.instance.get(), x, y, nullptr);
    });
}
