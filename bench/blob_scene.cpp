/*
 * Generates a fixed set of random closed curves once, in the constructor, and then gives that same
 * data out in two forms: as movies for the engine and as Cairo paths. The movies share
 * placeBlobs(), which defines the shapes and lays out the first frame; drifting() appends moves to
 * that timeline, while the other two leave the blobs where they are. Both forms take outlines from
 * endOf() and places from positionAt(), so a frame of the movie and the Cairo drawing of that
 * frame can be compared pixel by pixel.
 */
#include "blob_scene.h"

#include <cmath>
#include <numbers>
#include <random>

#include "support/action_builder.h"

using namespace swf;

namespace {

constexpr int kBlobs = 200;
constexpr double kFrameRate = 100;
constexpr double kOutlineWidth = 2;
constexpr uint32_t kBlobAlpha = 0xCC000000;
/// Along each axis, which makes 0.35 pixels along the diagonal.
constexpr double kStep = 0.25;
constexpr double kTurn = 2 * std::numbers::pi;

/// On the movie format's grid, also when halved, so that both renderers get the very same points.
Point onGrid(double x, double y) { return {std::round(x * 10) / 10, std::round(y * 10) / 10}; }

Point between(Point from, Point to, double share) {
    return {std::lerp(from.x, to.x, share), std::lerp(from.y, to.y, share)};
}

MovieBuilder emptyStage() { return MovieBuilder(BlobScene::kWidth, BlobScene::kHeight, kFrameRate); }

/// The root rests, so that the movie never ends.
Bytes showing(MovieBuilder& movie, const std::vector<Timeline>& layers) {
    // Depths start at 1 and grow with the list, so a later layer lies over an earlier one.
    for (int depth = 0; const Timeline& layer : layers) movie.place(++depth, movie.sprite(layer));
    movie.script(script::stop()).showFrame(2);
    return movie;
}

}  // namespace

// The remainder closes the ring: the last curve, 7, ends halfway between controls 7 and 0, which
// is where curve 0 begins.
Point BlobScene::Blob::endOf(int curve) const { return between(controls[curve], controls[(curve + 1) % kCurves], 0.5); }

// A there-and-back path for frames 0 to kDriftFrames: frame 10 is 10 steps out, or 2.5 pixels on
// each axis, frame 19 is one step out, and frame 20 is at the start again, just like frame 0.
Point BlobScene::Blob::positionAt(int frame) const {
    const int steps = std::min(frame, kDriftFrames - frame);
    return {start.x + steps * step.x, start.y + steps * step.y};
}

BlobScene::BlobScene(Style style) : style_(style), blobs_(kBlobs) {
    // The standard fixes what this generator gives, but not what its distributions make of that.
    std::mt19937 random(1);
    // The generator gives 32 bits, so the share runs from 0 up to just below 1.
    const auto within = [&](double low, double high) { return std::lerp(low, high, random() / 0x1p32); };
    for (Blob& blob : blobs_) {
        // Separate declarators are evaluated in order, so x, y and radius take the same draws
        // everywhere. Reordering any draw in this loop changes the whole scene.
        const double x = within(0, kWidth), y = within(0, kHeight), radius = within(15, 45);
        for (int i = 0; i < kCurves; ++i) {
            const double reach = radius * within(0.85, 1.3), angle = kTurn * i / kCurves;
            blob.controls[i] = onGrid(reach * std::cos(angle), reach * std::sin(angle));
        }
        blob.start = onGrid(x, y);
        blob.step = {random() % 2 ? kStep : -kStep, random() % 2 ? kStep : -kStep};
        // The shift binds tighter than the OR: the upper 24 bits of the draw become red, green and
        // blue, and the top byte stays 0xCC, an opacity of 0.8.
        blob.color = kBlobAlpha | random() >> 8;
    }
}

// The timeline refers to its shapes by the ids that `movie` gave them, so it has to be shown in
// that same movie.
Timeline BlobScene::placeBlobs(MovieBuilder& movie) const {
    Timeline timeline;
    for (int depth = 0; const Blob& blob : blobs_) {
        Shape shape;
        shape.fill(blob.color);
        if (style_ == Style::kOutlines) shape.line(kOutlineWidth, kBlack);
        // Starting at the end of the last curve lets the eighth curve close the outline without a
        // line.
        shape.moveTo(blob.endOf(kCurves - 1).x, blob.endOf(kCurves - 1).y);
        for (int i = 0; i < kCurves; ++i) {
            shape.curveTo(blob.controls[i].x, blob.controls[i].y, blob.endOf(i).x, blob.endOf(i).y);
        }
        timeline.place(++depth, movie.shape(shape), {.matrix = at(blob.start.x, blob.start.y)});
    }
    return timeline.showFrame();
}

Bytes BlobScene::drifting() const {
    MovieBuilder movie = emptyStage();
    Timeline timeline = placeBlobs(movie);
    // placeBlobs() has already made frame 0. The last frame, 19, is one step from the start, so
    // the loop back to frame 0 is as small a move as the others.
    for (int frame = 1; frame < kDriftFrames; ++frame) {
        for (int depth = 0; const Blob& blob : blobs_) {
            const auto [x, y] = blob.positionAt(frame);
            // Depths are counted just as in placeBlobs(), which is how each move reaches its own
            // blob.
            timeline.move(++depth, {.matrix = at(x, y)});
        }
        timeline.showFrame();
    }
    return showing(movie, {timeline});
}

Bytes BlobScene::atRest() const {
    MovieBuilder movie = emptyStage();
    return showing(movie, {placeBlobs(movie)});
}

Bytes BlobScene::underSprite() const {
    MovieBuilder movie = emptyStage();
    const Id sprite = movie.sprite(movie.shape(Shape().fill(kRed).roundRect({-32, -32, 64, 64}, 12)));
    Timeline orbit;
    for (int frame = 0; frame < kSpriteFrames; ++frame) {
        const double angle = kTurn * frame / kSpriteFrames;
        // An ellipse around (240, 400): the centre stays within 90 to 390 across and 150 to 650
        // down, so the sprite, 32 pixels to each side of it, never leaves the stage.
        const Placement where = {.matrix = at(kWidth / 2 + 150 * std::cos(angle), kHeight / 2 + 250 * std::sin(angle))};
        (frame == 0 ? orbit.place(1, sprite, where) : orbit.move(1, where)).showFrame();
    }
    return showing(movie, {placeBlobs(movie), orbit});
}

void BlobScene::draw(cairo_t* cairo, int frame) const {
    // The blobs are translucent, so what an earlier frame left on the surface would shine through.
    cairo_set_operator(cairo, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cairo);
    cairo_set_operator(cairo, CAIRO_OPERATOR_OVER);
    cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_width(cairo, kOutlineWidth);
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
    for (const Blob& blob : blobs_) {
        const auto [x, y] = blob.positionAt(frame);
        Point pen = blob.endOf(kCurves - 1);
        cairo_move_to(cairo, x + pen.x, y + pen.y);
        for (int i = 0; i < kCurves; ++i) {
            // Cairo has only cubic curves; this one is the quadratic exactly.
            const Point first = between(pen, blob.controls[i], 2.0 / 3);
            // The pen has to advance between the two control points: the first is measured from
            // the curve's start, the second from its end. Along one axis, start 0, control 3 and
            // end 6 give 2 and 4.
            pen = blob.endOf(i);
            const Point second = between(pen, blob.controls[i], 2.0 / 3);
            cairo_curve_to(cairo, x + first.x, y + first.y, x + second.x, y + second.y, x + pen.x, y + pen.y);
        }
        const auto channel = [&](int shift) { return (blob.color >> shift & 0xFF) / 255.0; };
        cairo_set_source_rgba(cairo, channel(16), channel(8), channel(0), channel(24));
        cairo_fill_preserve(cairo);
        if (style_ == Style::kOutlines) {
            cairo_set_source_rgb(cairo, 0, 0, 0);
            cairo_stroke_preserve(cairo);
        }
        // The preserving calls keep the path, which would otherwise be filled again with the next
        // blob.
        cairo_new_path(cairo);
    }
}
