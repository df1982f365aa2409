// A placed morph: a working copy of the start shape, rewritten record by record whenever the ratio changes.
#pragma once

#include "graphics/shape.h"
#include "graphics/shape_instance.h"
#include "player/display/drawable.h"

struct ddMorphShape;

struct _ddDrawMorph final : _ddDrawable {
    static constexpr DrawableType kType = DrawableType::Morph;
    static constexpr int kNoRatio = -1;
    _ddDrawMorph() : _ddDrawable(kType) {}

    void getUpdateList(ddUpdateList* list, const _ddMatrix& parentMatrix) override;
    void drawInImage(const DrawTarget& target, const _ddMatrix& parentMatrix, const _ddCXform& parentCXform) override;
    _ddRect getRect() override { return ddInvalidRect; }

    ShapePtr working;
    /// Of the working shape; null until the first ratio is set.
    ShapeInstancePtr instance;
    int ratio = kNoRatio;
};

DrawableHolder<_ddDrawMorph> dd_newDrawMorph(ddMorphShape* character);

/// A new drawable at ratio 0.
DrawablePtr ddMorphShape_instantiate(ddMorphShape* character);

/// 0 is the start shape and 65535 the end shape.
void ddDrawMorph_setRatio(_ddDrawMorph* morph, int ratio);

_ddShapeInstance* ddDrawMorph_getMask(const _ddDrawMorph* morph);
bool ddDrawMorph_hitTest(const _ddMatrix& matrix, _ddDrawMorph* morph, int x, int y);
