// A placed shape.
#pragma once

#include "graphics/shape_instance.h"
#include "player/display/drawable.h"

struct ddShapeCharacter;

struct _ddDrawShape final : _ddDrawable {
    static constexpr DrawableType kType = DrawableType::Shape;
    _ddDrawShape() : _ddDrawable(kType) {}
    ~_ddDrawShape() override;

    void getUpdateList(ddUpdateList* list, const _ddMatrix& parentMatrix) override;
    void drawInImage(const DrawTarget& target, const _ddMatrix& parentMatrix, const _ddCXform& parentCXform) override;
    _ddRect getRect() override;

    /// Never null. Drawables of one character may share it.
    std::shared_ptr<_ddShapeInstance> instance;
};

DrawableHolder<_ddDrawShape> dd_newDrawShape(std::shared_ptr<_ddShapeInstance> instance);
inline void dd_destroyDrawShape(_ddDrawShape* shape) { dd_destroyDrawable(shape); }

/// Every placement gets an instance of its own.
DrawablePtr ddShapeCharacter_instantiate(ddShapeCharacter* character);

inline void ddDrawShape_setMaskShape(_ddDrawShape* shape, _ddDrawable* mask) { shape->mask = mask; }

/// The outline of the drawable's mask: that of a shape, of a morph, or of a clip's first child when that is a shape.
_ddShapeInstance* ddDrawShape_getMask(const _ddDrawable* masked);

bool ddDrawShape_hitTest(const _ddMatrix& matrix, _ddDrawShape* shape, int x, int y);
