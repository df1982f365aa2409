// The stroker drags a bar across the path and adds the tracks of its two ends as it goes, one forward and one
// backward, so nothing is stored. Along a gentle curve the bar simply follows the normal; only real corners get joins.
#include "skia/raster/stroker.h"

#include <numbers>

#include "skia/raster/curves.h"
#include "skia/raster/rasterizer.h"

namespace {

/// Anything shorter has no direction.
constexpr float kMinLength = 1.0f / 4096;
constexpr float kMinArcStep = std::numbers::pi_v<float> / 256;

class Stroker {
public:
    Stroker(float radius, Rasterizer& rasterizer)
        : rasterizer_(rasterizer),
          radius_(radius),
          // A chord over the angle a lies radius * a * a / 8 from its arc. Half the tolerance keeps dots round.
          arcStep_(std::clamp(std::sqrt(4 * kCurveTolerance / radius), kMinArcStep, std::numbers::pi_v<float> / 4)) {}

    void moveTo(SkPoint point) {
        endContour();
        start_ = pen_ = point;
    }

    void lineTo(SkPoint end) {
        drawn_ = true;
        const float distance = length(end - pen_);
        if (distance < kMinLength) return;
        turnTo((end - pen_) * (1 / distance), distance);
        dragTo(end, heading_.direction);
    }

    void curveTo(SkPoint control, SkPoint end) {
        const Curve curve{pen_, control, end};
        const float chords = curve.chords();
        const bool hidden = rasterizer_.hides(outset(curve.hull(), radius_));
        const float lead = length(control - pen_);
        const float trail = length(end - control);
        if (lead < kMinLength || trail < kMinLength) return lineTo(end);

        // The bar enters and leaves along the true tangents, so what happens between them cannot touch its neighbours.
        turnTo((control - pen_) * (1 / lead), lead);
        const SkPoint direction = (end - control) * (1 / trail);
        if (hidden) {
            dragTo(end, direction);
        } else if (chords > Curve::kMaxChords && halvings_ < Curve::kMaxHalvings) {
            followHalves(curve, direction);
        } else {
            follow(curve, chords, direction);
        }
        heading_.room = trail;
    }

    void endContour() {
        if (moving_ && length(pen_ - start_) < kMinLength) {
            // A closed contour gets a corner: two caps on top of each other would darken its edge.
            dragTo(start_, heading_.direction);
            turnTo(firstHeading_.direction, firstHeading_.room);
        } else if (moving_) {
            addCap(start_, -firstHeading_.direction);
            addCap(pen_, heading_.direction);
        } else if (drawn_) {
            addCap(pen_, {1, 0});
            addCap(pen_, {-1, 0});
        }
        moving_ = drawn_ = false;
    }

private:
    struct Heading {
        SkPoint direction;
        /// How far the path goes on that way.
        float room = 0;
    };

    /// From the pen to the end of the bar whose track runs forward.
    SkPoint armOf(SkPoint direction) const { return {direction.y * radius_, -direction.x * radius_}; }

    void dragTo(SkPoint point, SkPoint direction) {
        const SkPoint before = armOf(heading_.direction);
        const SkPoint after = armOf(direction);
        rasterizer_.addEdge(pen_ + before, point + after);
        rasterizer_.addEdge(point - after, pen_ - before);
        pen_ = point;
        heading_.direction = direction;
    }

    void turnTo(SkPoint direction, float room) {
        if (!moving_) {
            firstHeading_ = {direction, room};
            moving_ = true;
        } else if (direction != heading_.direction) {
            addCorner(direction, std::min(room, heading_.room));
        }
        heading_ = {direction, room};
    }

    void addCorner(SkPoint direction, float room) {
        const float sine = cross(heading_.direction, direction);
        const float cosine = dot(heading_.direction, direction);
        // The arm sweeps clockwise around the outside of the corner; the opposite arm is on the inside.
        const SkPoint from = sine >= 0 ? armOf(heading_.direction) : -armOf(direction);
        const SkPoint to = sine >= 0 ? armOf(direction) : -armOf(heading_.direction);
        if (cosine > 0 && std::abs(sine) < arcStep_) {
            rasterizer_.addEdge(pen_ + from, pen_ + to);
        } else {
            addArc(pen_, from, to, std::atan2(std::abs(sine), cosine));
        }
        // Cutting across the inside is safe only where both neighbours cover what is cut off.
        if (cosine >= 0 && std::abs(sine) * radius_ <= room / 2) {
            rasterizer_.addEdge(pen_ - to, pen_ - from);
        } else {
            rasterizer_.addEdge(pen_ - to, pen_);
            rasterizer_.addEdge(pen_, pen_ - from);
        }
    }

    void addCap(SkPoint center, SkPoint direction) {
        addArc(center, armOf(direction), -armOf(direction), std::numbers::pi_v<float>);
    }

    void addArc(SkPoint center, SkPoint from, SkPoint to, float angle) {
        if (!rasterizer_.hides(outset({center.x, center.y, center.x, center.y}, radius_))) {
            const int count = static_cast<int>(angle / arcStep_) + 1;
            const float sine = std::sin(angle / static_cast<float>(count));
            const float cosine = std::cos(angle / static_cast<float>(count));
            for (int i = 1; i < count; ++i) {
                const SkPoint next{from.x * cosine - from.y * sine, from.x * sine + from.y * cosine};
                rasterizer_.addEdge(center + from, center + next);
                from = next;
            }
        }
        rasterizer_.addEdge(center + from, center + to);
    }

    /// The radius of the curve's tightest turn.
    static float tightestRadius(const Curve& curve) {
        const SkPoint lead = curve.tangentAt(0);
        const SkPoint bend = curve.bend();
        if (dot(bend, bend) < kMinLength * kMinLength) return INFINITY;
        const float speed = length(curve.tangentAt(std::clamp(-dot(lead, bend) / dot(bend, bend), 0.0f, 1.0f)));
        if (speed < kMinLength) return 0;
        return 2 * speed * speed / std::max(std::abs(cross(lead, bend)) / speed, kMinLength * kMinLength);
    }

    void follow(const Curve& curve, float chords, SkPoint lastDirection) {
        // The outer track is longer than the curve, and needs chords for its own length.
        const float tightest = tightestRadius(curve);
        const bool gentle = tightest > radius_;
        const int count = Curve::wholeChords(gentle ? chords * std::sqrt(1 + radius_ / tightest) : chords + 1);
        const float step = 1.0f / static_cast<float>(count);
        // In a turn tighter than the stroke the inner track would run backward, so there chords get real corners.
        heading_.room = 0;
        for (int i = 1; i < count; ++i) {
            const float t = step * static_cast<float>(i);
            if (gentle) {
                const SkPoint tangent = curve.tangentAt(t);
                dragTo(curve.at(t), tangent * (1 / std::max(length(tangent), kMinLength)));
            } else {
                lineTo(curve.at(t));
            }
        }
        if (!gentle) arriveAt(curve.end, lastDirection);
        dragTo(curve.end, lastDirection);
    }

    void followHalves(const Curve& curve, SkPoint lastDirection) {
        const auto [first, second] = curve.halves();
        ++halvings_;
        curveTo(first.control, first.end);
        curveTo(second.control, second.end);
        --halvings_;
        arriveAt(curve.end, lastDirection);
        dragTo(curve.end, lastDirection);
    }

    void arriveAt(SkPoint point, SkPoint direction) {
        lineTo(point);
        turnTo(direction, 0);
    }

    Rasterizer& rasterizer_;
    const float radius_;
    const float arcStep_;
    SkPoint start_;
    SkPoint pen_;
    Heading firstHeading_;
    Heading heading_;
    /// Whether the contour has a segment, and whether it has one with a length.
    bool drawn_ = false;
    bool moving_ = false;
    int halvings_ = 0;
};

}  // namespace

void traceStroke(const SkPath& path, float radius, Rasterizer& rasterizer) {
    Stroker stroker(radius, rasterizer);
    walkPath(path, stroker);
    stroker.endContour();
}
