// The light comes from the upper left. Every filled outline runs clockwise.
#include "pet_drawings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/color.h"

using namespace swf;

namespace {

constexpr uint32_t kInk = 0xFF3A2318;
constexpr uint32_t kFurLight = 0xFFFFF8EA;
constexpr uint32_t kFur = 0xFFFCE6C4;
constexpr uint32_t kFurShade = 0xFFE5B888;
constexpr uint32_t kSkinShade = 0xFFCF9566;
constexpr uint32_t kBlush = 0xFFFF8F8A;

// The feet, quills, body and mouths are drawn in place, with the origin on the ground between the
// feet, so upward is negative.
constexpr Point kMiddle = {0, -76};
constexpr double kSides[] = {-1, 1};
constexpr double kEyeSpread = 31;

/// So far from the middle of the body, at an angle that is 0 at the top and grows clockwise.
Point around(double degrees, double distance) {
    const double angle = degrees * std::numbers::pi / 180;
    // An angle of 0 at distance 100 gives (0, -176), one of 90 gives (104, -76): the ring is a
    // little wider than tall.
    return {kMiddle.x + 1.04 * distance * std::sin(angle), kMiddle.y - distance * std::cos(angle)};
}

/// An ellipse that is lit like a ball.
void addBall(Shape& shape, Point center, double radiusX, double radiusY, uint32_t light, uint32_t shade) {
    const Point lit = {center.x - radiusX / 3, center.y - radiusY / 3};
    // The light is a third of each radius off the centre, so a circle's far edge is 1.47 radii
    // from it, and the full shade is reached just inside.
    shape.newLayer().fill(Fill::radial({{0, light}, {255, shade}}, lit, 1.4 * std::max(radiusX, radiusY)));
    shape.ellipse(center.x, center.y, radiusX, radiusY);
}

/// A spot without an edge.
void addGlow(Shape& shape, Point center, double radius, uint32_t color) {
    const uint32_t half = withAlpha(color, (color >> 24) * 3 / 5);
    // The last stop keeps the hue and drops only the alpha, so the rim fades without a tint. For
    // the shadow, alpha 0x78 is 120, then 72, then 0.
    shape.newLayer().fill(Fill::radial({{0, color}, {130, half}, {255, withAlpha(color, 0)}}, center, radius));
    shape.circle(center.x, center.y, radius);
}

struct QuillRow {
    int count;
    /// In degrees, to either side of the top.
    double reach;
    double root;
    double tip;
    uint32_t dark;
    uint32_t light;
};

void addQuills(Shape& shape, const QuillRow& row) {
    // The count must be at least 2. With 15 quills and a reach of 122 they stand 17.4 degrees
    // apart.
    const double step = 2 * row.reach / (row.count - 1);
    const double widest = row.root + (row.tip - row.root) * 0.62;
    for (int i = 0; i < row.count; ++i) {
        const double angle = -row.reach + i * step;
        // Those at the sides are shorter, and sweep upwards.
        const double length = row.tip - 14 * std::pow(angle / 120, 2) + (i % 2 ? -2 : 2);
        const Point tip = around(angle * 0.95, length);
        // Each root is one and a half steps wide, so neighbours overlap and no gap shows between
        // them.
        const Point left = around(angle - step * 0.75, row.root);
        const Point right = around(angle + step * 0.75, row.root);
        const Point leftBulge = around(angle - step * 0.72, widest);
        const Point rightBulge = around(angle + step * 0.72, widest);
        shape.newLayer().fill(Fill::linear({{40, row.dark}, {255, row.light}}, around(angle, row.root), tip));
        shape.moveTo(left.x, left.y).curveTo(leftBulge.x, leftBulge.y, tip.x, tip.y);
        shape.curveTo(rightBulge.x, rightBulge.y, right.x, right.y).lineTo(left.x, left.y);
    }
}

/// The tuft that comes down between the ears.
void addForelock(Shape& shape) {
    shape.newLayer().fill(Fill::linear({{0, 0xFF99633B}, {255, 0xFFC48F58}}, {0, -150}, {0, -112}));
    shape.moveTo(-44, -137).curveTo(0, -166, 44, -137).curveTo(36, -129, 25, -124).curveTo(24, -130, 19, -133);
    shape.curveTo(14, -119, 0, -112).curveTo(-14, -119, -19, -133).curveTo(-24, -130, -25, -124);
    shape.curveTo(-36, -129, -44, -137);
}

}  // namespace

Shape pet::shadow() {
    Shape shape;
    // Drawn round; hoppingPet flattens it to 0.17 of its height.
    addGlow(shape, {0, 0}, 112, 0x78503C46);
    return shape;
}

Shape pet::feet() {
    Shape shape;
    for (const double side : kSides) {
        addBall(shape, {side * 35, -6}, 21, 11, kFur, kSkinShade);
        shape.newLayer().line(1.4, withAlpha(kInk, 0x50));
        for (const double toe : {-5, 5}) shape.moveTo(side * 36 + toe, -2).lineTo(side * 36 + toe * 1.15, 3.5);
    }
    return shape;
}

Shape pet::quills() {
    Shape shape;
    // Back to front: each row is shorter and lighter than the one it covers. The middle row has 14
    // quills, so that near the top they fall between those of the other two.
    addQuills(shape, {15, 122, 60, 124, 0xFF452716, 0xFF8F5C38});
    addQuills(shape, {14, 118, 54, 109, 0xFF5E371F, 0xFFB98250});
    addQuills(shape, {15, 122, 48, 95, 0xFF7A4A29, 0xFFD9A86E});
    return shape;
}

Shape pet::body() {
    Shape shape;
    for (const double side : kSides) {
        addBall(shape, {side * 55, -130}, 17, 17, kFurLight, kFurShade);
        // Here the darker colour is in the middle, so the inner ear looks hollow.
        addBall(shape, {side * 55, -129}, 10, 10, 0xFFE58A84, 0xFFFBC3B2);
    }
    shape.newLayer().fill(Fill::radial({{0, kFurLight}, {150, kFur}, {255, kFurShade}}, {-14, -92}, 104));
    shape.moveTo(0, -147).curveTo(32, -147, 53, -125).curveTo(75, -102, 79, -68).curveTo(82, -36, 59, -18);
    shape.curveTo(38, -2, 0, -2).curveTo(-38, -2, -59, -18).curveTo(-82, -36, -79, -68).curveTo(-75, -102, -53, -125);
    shape.curveTo(-32, -147, 0, -147);
    addForelock(shape);

    addGlow(shape, {0, -34}, 31, withAlpha(kWhite, 0xA0));
    for (const double side : kSides) addGlow(shape, {side * 51, -70}, 18, withAlpha(kBlush, 0xB0));
    addBall(shape, {0, -77}, 8, 6, 0xFF7A5040, kInk);
    shape.newLayer().fill(withAlpha(kWhite, 0xB0)).ellipse(-2.4, -79.4, 2.8, 1.5);
    return shape;
}

// Both are drawn around y = 0 so that scaling them in height closes them where they are; the
// caller moves them to kEyeLevel.
Shape pet::openEyes() {
    Shape shape;
    for (const double side : kSides) {
        const double x = side * kEyeSpread;
        shape.newLayer().fill(Fill::radial({{0, 0xFF8A5632}, {255, 0xFF24140E}}, {x + 1, 9}, 14));
        shape.ellipse(x, 0, 10, 12);
        // The glints sit on the same side in both eyes, not mirrored, because one light makes
        // them.
        shape.newLayer().fill(kWhite).circle(x - 3, -4.5, 3.8).circle(x + 4, 4, 1.7);
    }
    return shape;
}

Shape pet::smilingEyes() {
    Shape shape;
    shape.line(3.6, kInk);
    for (const double side : kSides) {
        const double x = side * kEyeSpread;
        shape.moveTo(x - 10, 4).curveTo(x, -12, x + 10, 4);
    }
    return shape;
}

Shape pet::smile() {
    Shape shape;
    shape.line(2, kInk);
    for (const double side : kSides) shape.moveTo(0, -71).lineTo(0, -68).curveTo(side * 5, -60, side * 12, -66);
    return shape;
}

Shape pet::laugh() {
    Shape shape;
    // The upper edge stays close to the smile's line, which the laughing figure draws over it.
    shape.fill(0xFF8C2F35).moveTo(-11, -65).curveTo(-4, -62, 0, -68).curveTo(4, -62, 11, -65);
    shape.curveTo(10, -49, 0, -49).curveTo(-10, -49, -11, -65);
    shape.newLayer().fill(kBlush).ellipse(0, -53, 6, 3.8);
    return shape;
}

Shape pet::paw() {
    Shape shape;
    // The glow shades the fur behind. The paw hangs down from the origin, about 5 above to 23
    // below, so a rotation swings it from its upper end.
    addGlow(shape, {1, 13}, 17, withAlpha(kSkinShade, 0x70));
    addBall(shape, {0, 9}, 9.5, 14, kFurLight, 0xFFDDAA78);
    return shape;
}

Shape pet::heart() {
    Shape shape;
    // The heart surrounds the origin, so poseHearts can grow and tilt it on the spot.
    shape.fill(Fill::radial({{0, 0xFFFFA3B1}, {255, 0xFFEE4466}}, {-5, -6}, 20));
    shape.moveTo(0, -5).curveTo(3, -12, 8, -11).curveTo(14, -10, 13, -3).curveTo(12, 4, 0, 12);
    shape.curveTo(-12, 4, -13, -3).curveTo(-14, -10, -8, -11).curveTo(-3, -12, 0, -5);
    return shape;
}

Shape pet::speechBubble(const Box& box) {
    constexpr double kCorner = 20;
    const double right = box.x + box.width;
    const double bottom = box.y + box.height;
    Shape shape;
    for (const double spread : {4.5, 3.0, 1.5}) {
        // The three layers pile up: where all overlap the shadow is darkest, and it thins out
        // toward the rim, where only the widest lies.
        const Box soft = {box.x - spread, box.y + 3 - spread, box.width + 2 * spread, box.height + 2 * spread};
        shape.newLayer().fill(0x0A304060).roundRect(soft, kCorner + spread / 2);
    }
    shape.newLayer().fill(kWhite).line(1.5, 0xFFD8C3A8).moveTo(box.x + kCorner, box.y);
    shape.lineTo(right - kCorner, box.y).curveTo(right, box.y, right, box.y + kCorner);
    shape.lineTo(right, bottom - kCorner).curveTo(right, bottom, right - kCorner, bottom);
    // The tail has fixed coordinates and ends at the origin, so the box must lie above y = 0 and
    // its straight bottom edge must span x from -7 to 13.
    shape.lineTo(13, bottom).curveTo(8, -4, 0, 0).curveTo(-1, -6, -7, bottom);
    shape.lineTo(box.x + kCorner, bottom).curveTo(box.x, bottom, box.x, bottom - kCorner);
    shape.lineTo(box.x, box.y + kCorner).curveTo(box.x, box.y, box.x + kCorner, box.y);
    return shape;
}
