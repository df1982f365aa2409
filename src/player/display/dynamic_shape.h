// What a script has drawn into a clip. It is in no display list: the clip runs its passes after those of its children.
// Coordinates are whole pixels, colours 0xRRGGBB with an alpha of 0 to 255.
#pragma once

#include "graphics/shape.h"
#include "graphics/shape_instance.h"
#include "player/display/drawable.h"

struct ddDynamicShape final : _ddDrawable {
    static constexpr DrawableType kType = DrawableType::DynamicShape;
    ddDynamicShape() : _ddDrawable(kType) {}

    void getUpdateList(ddUpdateList* list, const _ddMatrix& parentMatrix) override;
    void drawInImage(const DrawTarget& target, const _ddMatrix& parentMatrix, const _ddCXform& parentCXform) override;
    _ddRect getRect() override { return ddInvalidRect; }

    struct Point {
        int x = 0;
        int y = 0;
        bool operator==(const Point&) const = default;
    };

    /// Null from a clear until the next drawing call.
    ShapePtr shape;
    /// Built from the shape by the update pass.
    ShapeInstancePtr instance;
    bool changed = false;
    /// Where the current path began, and the last point drawn to.
    Point start;
    Point pen;
    int openFills = 0;
};

DrawableHolder<ddDynamicShape> dd_newDynamicShape();
inline void dd_destroyDynamicShape(ddDynamicShape* drawing) { dd_destroyDrawable(drawing); }

void ddDynamicShape_lineStyle(ddDynamicShape* drawing, int thickness, int rgb, int alpha);
void ddDynamicShape_moveTo(ddDynamicShape* drawing, int x, int y);
void ddDynamicShape_lineTo(ddDynamicShape* drawing, int x, int y);
void ddDynamicShape_curveTo(ddDynamicShape* drawing, int controlX, int controlY, int x, int y);

void ddDynamicShape_beginFill(ddDynamicShape* drawing, int rgb, int alpha);
void ddDynamicShape_beginLinearGradientFill(ddDynamicShape* drawing, GradientPtr gradient, const _ddMatrix& matrix);
void ddDynamicShape_beginRadialGradientFill(ddDynamicShape* drawing, GradientPtr gradient, const _ddMatrix& matrix);
void ddDynamicShape_endFill(ddDynamicShape* drawing);
/// Ends the open fill: a line back to where the path began, when the pen is elsewhere.
void ddDynamicShape_close(ddDynamicShape* drawing);
/// Closes the current path of an open fill the same way, and leaves the fill open.
void ddDynamicShape_close1(ddDynamicShape* drawing);
/// Ends the open fill and makes the instance of the shape as it now is.
void ddDynamicShape_build(ddDynamicShape* drawing);

void ddDynamicShape_clear(ddDynamicShape* drawing);
