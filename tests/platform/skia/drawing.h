// Small makers that the tests of the drawing layer share.
#pragma once

#include <initializer_list>
#include <vector>

#include "skia/sk_canvas.h"

// The layout must be set before the pixels are allocated, since it decides their size. The tests
// count on new pixels being transparent.
inline SkBitmap newBitmap(int width, int height, SkBitmap::Config config = SkBitmap::Config::kARGB_8888) {
    SkBitmap bitmap;
    bitmap.setConfig(config, width, height);
    bitmap.allocPixels();
    return bitmap;
}

/// Row after row.
inline std::vector<SkColor> colorsOf(const SkBitmap& bitmap) {
    std::vector<SkColor> colors;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) colors.push_back(bitmap.getColor(x, y));
    }
    return colors;
}

inline std::vector<int> alphasOf(const SkBitmap& bitmap) {
    std::vector<int> alphas;
    for (const SkColor color : colorsOf(bitmap)) alphas.push_back(SkColorGetA(color));
    return alphas;
}

// Opaque black by default, so that alpha can be read as coverage.
inline SkPaint smoothPaint(SkColor color = 0xFF000000) {
    SkPaint paint;
    paint.setAntiAlias(true);
    paint.setColor(color);
    return paint;
}

// Width 0 is valid and draws a line one pixel wide.
inline SkPaint strokePaint(float width) {
    SkPaint paint = smoothPaint();
    paint.setStyle(SkPaint::Style::kStroke);
    paint.setStrokeWidth(width);
    return paint;
}

inline SkPath polygon(std::initializer_list<SkPoint> points) {
    SkPath path;
    // The first point moves and the others draw lines. The contour is not closed, so a stroke has
    // two ends, and a single point yields a path with no segment.
    for (const SkPoint point : points) path.isEmpty() ? path.moveTo(point) : path.lineTo(point);
    return path;
}

inline SkPath rectangle(const SkRect& rect) {
    SkPath path;
    path.addRect(rect);
    return path;
}

/// What `draw` leaves on a transparent bitmap.
template <class Draw>
SkBitmap drawn(int width, int height, Draw draw) {
    SkBitmap bitmap = newBitmap(width, height);
    // The canvas draws into the pixels of this same bitmap, so they are there when it is returned.
    SkCanvas canvas(bitmap);
    draw(canvas);
    return bitmap;
}
