// Points as vectors, and quadratic curves.
#pragma once

#include <cmath>
#include <utility>

#include "skia/sk_path.h"

/// How far, in pixels, a chord may lie from the curve that it stands for.
inline constexpr float kCurveTolerance = 0.1f;

inline SkPoint operator+(SkPoint a, SkPoint b) { return {a.x + b.x, a.y + b.y}; }
inline SkPoint operator-(SkPoint a, SkPoint b) { return {a.x - b.x, a.y - b.y}; }
inline SkPoint operator-(SkPoint a) { return {-a.x, -a.y}; }
inline SkPoint operator*(SkPoint a, float factor) { return {a.x * factor, a.y * factor}; }
inline float dot(SkPoint a, SkPoint b) { return a.x * b.x + a.y * b.y; }
inline float cross(SkPoint a, SkPoint b) { return a.x * b.y - a.y * b.x; }
inline float length(SkPoint a) { return std::sqrt(dot(a, a)); }
inline SkPoint midpoint(SkPoint a, SkPoint b) { return (a + b) * 0.5f; }

inline SkRect outset(const SkRect& box, float margin) {
    return {box.left - margin, box.top - margin, box.right + margin, box.bottom + margin};
}

struct Curve {
    /// A curve that needs more chords is halved first, so that its unseen parts can be passed over.
    static constexpr float kMaxChords = 32;
    static constexpr int kMaxHalvings = 20;

    static int wholeChords(float chords) { return static_cast<int>(std::min(chords, kMaxChords)) + 1; }

    SkPoint start;
    SkPoint control;
    SkPoint end;

    /// Half the second derivative.
    SkPoint bend() const { return (end - control) - (control - start); }
    SkPoint at(float t) const { return start + ((control - start) * 2 + bend() * t) * t; }
    /// Half the first derivative.
    SkPoint tangentAt(float t) const { return (control - start) + bend() * t; }

    /// How many chords, evenly spaced in t, keep within the tolerance; not rounded.
    float chords() const { return std::sqrt(length(bend()) * (0.25f / kCurveTolerance)); }

    SkRect hull() const {
        return {std::min({start.x, control.x, end.x}), std::min({start.y, control.y, end.y}),
                std::max({start.x, control.x, end.x}), std::max({start.y, control.y, end.y})};
    }

    std::pair<Curve, Curve> halves() const {
        const SkPoint before = midpoint(start, control);
        const SkPoint after = midpoint(control, end);
        const SkPoint middle = midpoint(before, after);
        return {{start, before, middle}, {middle, after, end}};
    }
};

/// Calls `outline.moveTo(point)`, `lineTo(end)` and `curveTo(control, end)` for the verbs of a path.
template <class Outline>
void walkPath(const SkPath& path, Outline& outline) {
    const SkPoint* point = path.points().data();
    for (const SkPath::Verb verb : path.verbs()) {
        switch (verb) {
            case SkPath::Verb::kMove: outline.moveTo(*point++); break;
            case SkPath::Verb::kLine: outline.lineTo(*point++); break;
            case SkPath::Verb::kQuad:
                outline.curveTo(point[0], point[1]);
                point += 2;
                break;
        }
    }
}
