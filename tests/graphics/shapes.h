// What the graphics tests build their scenes from. Coordinates here are pixels.
#pragma once

#include <initializer_list>
#include <ostream>
#include <utility>

#include "graphics/shape_instance.h"

inline constexpr uint32_t kRed = 0xFFFF0000;
inline constexpr uint32_t kGreen = 0xFF00FF00;
inline constexpr uint32_t kBlue = 0xFF0000FF;
inline constexpr uint32_t kWhite = 0xFFFFFFFF;
inline constexpr uint32_t kBlack = 0xFF000000;

inline void PrintTo(const _ddRect& r, std::ostream* out) {
    *out << '{' << r.xmin << ", " << r.xmax << ", " << r.ymin << ", " << r.ymax << '}';
}

inline void PrintTo(const _ddMatrix& m, std::ostream* out) {
    *out << '{' << m.a << ", " << m.b << ", " << m.c << ", " << m.d << ", " << m.tx << ", " << m.ty << '}';
}

inline int32_t px(double pixels) { return doubleToFixed(pixels); }
inline _ddMatrix at(double x, double y) { return dd_makeTranslationMatrix(px(x), px(y)); }

/// Moves to the first point and draws through the others.
inline void addLines(_ddShape* shape, std::initializer_list<std::pair<double, double>> points) {
    ddShape_moveTo(shape, px(points.begin()->first), px(points.begin()->second));
    for (auto p = points.begin() + 1; p != points.end(); ++p) ddShape_lineTo(shape, px(p->first), px(p->second));
}

/// Clockwise, so the inside is on the right.
inline void addBox(_ddShape* shape, double left, double top, double right, double bottom) {
    addLines(shape, {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}});
}

inline void useFill(_ddShape* shape, _ddFill fill) {
    ddShape_setRightFill(shape, ddShape_addFill(shape, std::move(fill)), 1);
}

inline GradientPtr twoColors(uint32_t first, uint32_t second, uint8_t secondRatio = 255) {
    GradientPtr gradient = dd_newGradient();
    ddGradient_add(gradient.get(), first, 0);
    ddGradient_add(gradient.get(), second, secondRatio);
    return gradient;
}

/// A shape, with an instance that is made when first asked for.
class TestShape {
public:
    TestShape() = default;
    TestShape(_ddFill fill, double left, double top, double right, double bottom) {
        useFill(*this, std::move(fill));
        addBox(*this, left, top, right, bottom);
    }

    operator _ddShape*() const { return shape_.get(); }
    _ddShape* operator->() const { return shape_.get(); }

    _ddShapeInstance* instance() {
        if (!instance_) instance_ = dd_newShapeInstance(shape_.get());
        return instance_.get();
    }

private:
    ShapePtr shape_ = dd_newShape();
    ShapeInstancePtr instance_;
};

/// Two fills side by side with a curved outline and a hole, all within 0..40 x 0..40 of the origin.
inline TestShape twoToneBlob(uint32_t left, uint32_t right) {
    TestShape blob;
    ddShape_addFill(blob, dd_newSolidFill(left));
    ddShape_addFill(blob, dd_newSolidFill(right));
    ddShape_setRightFill(blob, 0, 2);
    ddShape_moveTo(blob, px(20.3), px(2));
    ddShape_curveTo(blob, px(55), px(10), px(19.6), px(38));
    ddShape_setRightFill(blob, 0, 1);
    ddShape_curveTo(blob, px(-15), px(30), px(20.3), px(2));
    ddShape_setLeftFill(blob, 0, 2);
    ddShape_lineTo(blob, px(19.6), px(38));
    ddShape_setRightFill(blob, 0, 0);
    addBox(blob, 24, 12, 29, 18);
    return blob;
}
