// A placed static text: one shape instance for each glyph, taken from an embedded font.
#pragma once

#include <vector>

#include "graphics/shape_instance.h"
#include "player/display/drawable.h"
#include "player/text/glyph_share.h"

struct ddText;

struct ddDrawText final : _ddDrawable {
    static constexpr DrawableType kType = DrawableType::Text;
    ddDrawText() : _ddDrawable(kType) {}

    void getUpdateList(ddUpdateList* list, const _ddMatrix& parentMatrix) override;
    void drawInImage(const DrawTarget& target, const _ddMatrix& parentMatrix, const _ddCXform& parentCXform) override;
    _ddRect getRect() override;

    struct Glyph {
        ShapeInstancePtr instance;
        /// Scales the outline and puts it in its place in the text.
        _ddMatrix placement;
    };

    GlyphShare share;
    std::vector<Glyph> glyphs;
    _ddMatrix textMatrix = ddIdentityMatrix;
};

DrawableHolder<ddDrawText> dd_newDrawText(ddText* definition);
inline void dd_destroyDrawText(ddDrawText* text) { dd_destroyDrawable(text); }
inline DrawablePtr ddText_instantiate(ddText* definition) { return dd_newDrawText(definition); }

bool ddDrawText_hitTest(const _ddMatrix& matrix, ddDrawText* text, int x, int y);
