/*
 * Records drawing calls as steps and turns them into the outline records of shapes, morphs and
 * glyphs. Shape only collects; bytes appear when one of its body methods runs the Encoder. For a
 * styled outline this goes through each layer twice, first to gather the styles, whose number sets
 * the width of the index fields, then to send the steps to a Pen. Pen and Encoder write to the
 * same Writer, so the style arrays of a new layer land between the records of the two layers.
 */
#include "support/shape_builder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "graphics/fill.h"
#include "player/reader/outline.h"

namespace swf {

namespace {

constexpr uint8_t kLinearGradient = 0x10;
constexpr uint8_t kRadialGradient = 0x12;
constexpr uint8_t kTiledBitmap = 0x40;
constexpr uint8_t kClippedBitmap = 0x41;
constexpr double kGradientRadius = double{kGradientRadiusTwips} / kTwipsPerPixel;
// An em becomes 1024 units once toTwips() has multiplied by kTwipsPerPixel again.
constexpr double kPixelsPerEm = 1024.0 / kTwipsPerPixel;

Fill gradientFill(uint8_t type, std::vector<Stop> stops, const Matrix& unitSquare) {
    Fill fill(0);
    fill.type = type;
    fill.stops = std::move(stops);
    // `unitSquare` places the square from -1 to 1 in the shape, while the gradient of the format
    // runs from -kGradientRadius to kGradientRadius, so it is shrunk to that square first.
    fill.matrix = unitSquare.scaled(1 / kGradientRadius);
    return fill;
}

Fill bitmapFill(uint8_t type, Id bitmap, const Matrix& matrix) {
    Fill fill(0);
    fill.type = type;
    fill.bitmapId = bitmap;
    // The file measures a bitmap in pixels but the shape in twips, and Writer::matrix() converts
    // only the offset. Without this factor a bitmap pixel would cover one twip.
    fill.matrix = matrix.scaled(kTwipsPerPixel);
    return fill;
}

// `ends` holds one fill, or the two of a morph.
Bytes encodeFill(const std::vector<Fill>& ends, bool withAlpha) {
    const Fill& start = ends.front();
    Writer out;
    out.u8(start.type);
    if (start.type >= kTiledBitmap) out.u16(start.bitmapId);
    for (const Fill& fill : ends) start.type == 0 ? out.color(fill.color, withAlpha) : out.matrix(fill.matrix);
    if (start.type != kLinearGradient && start.type != kRadialGradient) return out;
    out.u8(static_cast<uint32_t>(start.stops.size()));
    for (size_t i = 0; i < start.stops.size(); ++i) {
        for (const Fill& fill : ends) out.u8(fill.stops.at(i).ratio).color(fill.stops.at(i).color, withAlpha);
    }
    return out;
}

// Styles that are written the same are one style.
struct StyleArray {
    std::vector<Bytes> styles;

    int indexOf(const Bytes& style) {
        const auto index = std::find(styles.begin(), styles.end(), style) - styles.begin();
        if (index == std::ssize(styles)) styles.push_back(style);
        // Counts from 1, because index 0 stands for no style: the first style gets 1, the second
        // 2, and a repeat of the first 1 again.
        return static_cast<int>(index) + 1;
    }
    // The highest index equals the number of styles, so 3 styles take 2 bits, 4 take 3 and none
    // take 0.
    int indexBits() const { return static_cast<int>(std::bit_width(styles.size())); }
    void write(Writer& out) const {
        const auto count = static_cast<uint32_t>(styles.size());
        count < 0xFF ? out.u8(count) : out.u8(0xFF).u16(count);
        for (const Bytes& style : styles) out.raw(style);
    }
};

// Writes records. Moves and style changes wait for the next edge, and then go out as one record.
class Pen {
public:
    explicit Pen(Writer& out) : out_(out) {}

    void setIndexBits(int fillBits, int lineBits) {
        widths_ = {fillBits, lineBits};
        out_.u8(fillBits << 4 | lineBits);
    }
    void change(StyleChange what, int index) {
        changes_.set(what);
        (what == StyleChange::LeftFill ? left_ : what == StyleChange::RightFill ? right_ : line_) = index;
    }
    void moveTo(Point point) {
        changes_.set(StyleChange::Move);
        step(point);
    }
    void lineTo(Point point) {
        // A waiting move is written from `x_` and `y_`, so it must go out before step() changes
        // them to the end of this edge.
        flush();
        const auto [dx, dy] = step(point);
        const int bits = edge(true, {dx, dy});
        if (dx != 0 && dy != 0) {
            out_.bits(1, 1).bits(dx, bits).bits(dy, bits);
        } else {
            // At least one of the two is 0, so the sum is the other. The flag before it says
            // whether the line is vertical; a line of no length goes out as a vertical one of 0.
            out_.bits(0, 1).bits(dx == 0, 1).bits(dx + dy, bits);
        }
    }
    void curveTo(Point control, Point anchor) {
        flush();
        const auto [cx, cy] = step(control);
        // Measured from the control point, to which the pen has just stepped.
        const auto [ax, ay] = step(anchor);
        const int bits = edge(false, {cx, cy, ax, ay});
        out_.bits(cx, bits).bits(cy, bits).bits(ax, bits).bits(ay, bits);
    }
    /// The new styles must follow.
    void startLayer() {
        x_ = y_ = left_ = right_ = line_ = 0;
        // Still in the index widths of the old layer, as setIndexBits() comes after the new style
        // arrays. The pen goes back to the origin, and changes that no edge used are dropped.
        writeChanges(Flags<StyleChange>::fromWord(0x1F));
        changes_ = {};
    }
    void end() { writeChanges({}); }

private:
    std::pair<int32_t, int32_t> step(Point point) {
        const int32_t x = toTwips(point.x);
        const int32_t y = toTwips(point.y);
        // Differences of rounded positions, so that rounding errors do not add up along an
        // outline.
        return {x - std::exchange(x_, x), y - std::exchange(y_, y)};
    }
    int edge(bool straight, std::initializer_list<int32_t> deltas) {
        // The file stores the width less 2 in four bits, which gives widths of 2 to 17.
        const int bits = std::max(bitsFor(deltas), 2);
        if (bits > 17) throw std::logic_error("an edge is too long");
        out_.bits(1, 1).bits(straight, 1).bits(bits - 2, 4);
        return bits;
    }
    void flush() {
        // A move to the origin along with all three styles would start a new path.
        if (changes_.word() == 0x0F && x_ == 0 && y_ == 0) {
            writeChanges(StyleChange::Move);
            changes_.clear(StyleChange::Move);
        }
        // Six zero bits would end the outline, so a record without changes must not be written.
        if (changes_.word() != 0) writeChanges(std::exchange(changes_, {}));
    }
    void writeChanges(Flags<StyleChange> changes) {
        out_.bits(changes.word(), 6);
        if (changes.has(StyleChange::Move)) out_.sized(5, {x_, y_});
        if (changes.has(StyleChange::LeftFill)) out_.bits(left_, widths_.fill);
        if (changes.has(StyleChange::RightFill)) out_.bits(right_, widths_.fill);
        if (changes.has(StyleChange::Line)) out_.bits(line_, widths_.line);
    }

    Writer& out_;
    IndexWidths widths_;
    Flags<StyleChange> changes_;
    int32_t x_ = 0;
    int32_t y_ = 0;
    int left_ = 0;
    int right_ = 0;
    int line_ = 0;
};

}  // namespace

class Shape::Encoder {
public:
    /// `ends` holds one shape, or the two of a morph.
    static Bytes styled(const std::vector<const Shape*>& ends, bool withAlpha) {
        const std::vector<Step>& steps = ends.front()->steps_;
        Writer out;
        Pen pen(out);
        // `<=` gives a shape without steps, or with a new layer as its last step, its empty style
        // arrays. With the steps fill, edge, new layer, edge the passes start at 0 and 3, since
        // the last line of the loop skips the new layer.
        for (size_t first = 0; first <= steps.size();) {
            StyleArray fills;
            StyleArray lines;
            std::vector<int> indexes;
            for (size_t i = first; i < steps.size() && steps[i].kind != Kind::NewLayer; ++i) {
                indexes.push_back(styleIndex(ends, i, withAlpha, fills, lines));
            }
            if (first > 0) pen.startLayer();
            fills.write(out);
            lines.write(out);
            pen.setIndexBits(fills.indexBits(), lines.indexBits());
            for (const int index : indexes) draw(pen, steps[first++], index);
            ++first;
        }
        pen.end();
        return out;
    }

    /// The points alone.
    static Bytes bare(const Shape& shape, double scale, bool filled) {
        Writer out;
        Pen pen(out);
        pen.setIndexBits(filled ? 1 : 0, 0);
        if (filled) pen.change(StyleChange::RightFill, 1);
        for (Step step : shape.steps_) {
            for (Point* point : {&step.point, &step.control}) *point = {point->x * scale, point->y * scale};
            // Counts on the order of Kind: the styles and the new layers come before Move and are
            // left out, so that all layers form one run.
            if (step.kind >= Kind::Move) draw(pen, step, 0);
        }
        pen.end();
        return out;
    }

private:
    static int styleIndex(const std::vector<const Shape*>& ends, size_t i, bool withAlpha, StyleArray& fills,
                          StyleArray& lines) {
        if (ends.front()->steps_[i].fill) {
            std::vector<Fill> fill;
            for (const Shape* end : ends) fill.push_back(end->steps_.at(i).fill.value());
            return fills.indexOf(encodeFill(fill, withAlpha));
        }
        // Also the case of noFill(), noLine() and the steps that are no styles, whose index draw()
        // ignores. In a morph the start alone decides this.
        if (ends.front()->steps_[i].lineWidth <= 0) return 0;
        Writer line;
        for (const Shape* end : ends) line.twips(end->steps_.at(i).lineWidth);
        for (const Shape* end : ends) line.color(end->steps_.at(i).lineColor, withAlpha);
        return lines.indexOf(line);
    }

    static void draw(Pen& pen, const Step& step, int index) {
        switch (step.kind) {
            case Kind::LeftFill: return pen.change(StyleChange::LeftFill, index);
            case Kind::RightFill: return pen.change(StyleChange::RightFill, index);
            case Kind::Line: return pen.change(StyleChange::Line, index);
            case Kind::Move: return pen.moveTo(step.point);
            case Kind::Edge: return pen.lineTo(step.point);
            case Kind::Curve: return pen.curveTo(step.control, step.point);
            case Kind::NewLayer: return;
        }
    }
};

Fill Fill::linear(std::vector<Stop> stops, const Box& box) {
    return linear(std::move(stops), {box.x, box.y}, {box.x + box.width, box.y});
}

Fill Fill::linear(std::vector<Stop> stops, Point from, Point to) {
    const double dx = (to.x - from.x) / 2;
    const double dy = (to.y - from.y) / 2;
    // (-1, 0) maps to `from` and (1, 0) to `to`. From (0, 0) to (10, 0), dx is 5 and the centre
    // (5, 0), so x runs from -5 + 5 = 0 to 5 + 5 = 10.
    return gradientFill(kLinearGradient, std::move(stops), {dx, -dy, dy, dx, from.x + dx, from.y + dy});
}

Fill Fill::radial(std::vector<Stop> stops, Point center, double radius) {
    return gradientFill(kRadialGradient, std::move(stops), at(center.x, center.y).scaled(radius));
}

Fill Fill::bitmap(Id bitmap, const Matrix& matrix) { return bitmapFill(kClippedBitmap, bitmap, matrix); }
Fill Fill::tiled(Id bitmap, const Matrix& matrix) { return bitmapFill(kTiledBitmap, bitmap, matrix); }

Shape& Shape::add(Step step) {
    steps_.push_back(std::move(step));
    return *this;
}

Shape& Shape::fill(const std::optional<Fill>& right) { return add({.kind = Kind::RightFill, .fill = right}); }
Shape& Shape::leftFill(const std::optional<Fill>& left) { return add({.kind = Kind::LeftFill, .fill = left}); }
Shape& Shape::line(double width, uint32_t color) {
    return add({.kind = Kind::Line, .lineWidth = width, .lineColor = color});
}
Shape& Shape::newLayer() { return add({Kind::NewLayer}); }
// The control repeats the point, because bounds() reads both and a default of (0, 0) would stretch
// the box to the origin.
Shape& Shape::moveTo(double x, double y) { return add({Kind::Move, {x, y}, {x, y}}); }
Shape& Shape::lineTo(double x, double y) { return add({Kind::Edge, {x, y}, {x, y}}); }
Shape& Shape::curveTo(double controlX, double controlY, double x, double y) {
    return add({Kind::Curve, {x, y}, {controlX, controlY}});
}

Shape& Shape::polygon(const std::vector<Point>& corners) {
    moveTo(corners.at(0).x, corners.at(0).y);
    for (size_t i = 1; i <= corners.size(); ++i) lineTo(corners[i % corners.size()].x, corners[i % corners.size()].y);
    return *this;
}

Shape& Shape::rect(const Box& box) {
    const double right = box.x + box.width;
    const double bottom = box.y + box.height;
    return polygon({{box.x, box.y}, {right, box.y}, {right, bottom}, {box.x, bottom}});
}

Shape& Shape::roundRect(const Box& box, double radius) {
    const Point near{box.x + radius, box.y + radius};
    const Point far{box.x + box.width - radius, box.y + box.height - radius};
    const Point round{radius, radius};
    moveTo(far.x + radius, far.y).arc(far, round, 0, 1);
    lineTo(near.x, far.y + radius).arc({near.x, far.y}, round, 1, 1);
    lineTo(box.x, near.y).arc(near, round, 2, 1);
    lineTo(far.x, box.y).arc({far.x, near.y}, round, 3, 1);
    return lineTo(far.x + radius, far.y);
}

Shape& Shape::ellipse(double centerX, double centerY, double radiusX, double radiusY) {
    moveTo(centerX + radiusX, centerY).arc({centerX, centerY}, {radiusX, radiusY}, 0, 4);
    return *this;
}

void Shape::arc(Point center, Point radius, int firstQuarter, int quarters) {
    const double eighth = std::numbers::pi / 4;
    // The control point lies where the tangents at both ends of a curve meet, at 1 / cos(22.5
    // degrees) or about 1.082 radii from the centre.
    const double reach = 1 / std::cos(eighth / 2);
    // `i` counts the eighths at which curves end: for quarter 1 alone it is 3 and 4, so the curves
    // end at 135 and 180 degrees.
    for (int i = firstQuarter * 2 + 1; i <= (firstQuarter + quarters) * 2; ++i) {
        // The last angle of a full turn is 0 again, so that the outline closes exactly.
        const double angle = i % 8 * eighth;
        const double middle = angle - eighth / 2;
        curveTo(center.x + radius.x * reach * std::cos(middle), center.y + radius.y * reach * std::sin(middle),
                center.x + radius.x * std::cos(angle), center.y + radius.y * std::sin(angle));
    }
}

Box Shape::bounds() const {
    Point low{HUGE_VAL, HUGE_VAL};
    Point high{-HUGE_VAL, -HUGE_VAL};
    double margin = 0;
    for (const Step& step : steps_) {
        // The widest line of the whole shape counts on all sides, even where a thinner one is
        // drawn.
        margin = std::max(margin, step.lineWidth / 2);
        if (step.kind < Kind::Move) continue;
        low = {std::min({low.x, step.point.x, step.control.x}), std::min({low.y, step.point.y, step.control.y})};
        high = {std::max({high.x, step.point.x, step.control.x}), std::max({high.y, step.point.y, step.control.y})};
    }
    if (low.x > high.x) return {};
    return {low.x - margin, low.y - margin, high.x - low.x + 2 * margin, high.y - low.y + 2 * margin};
}

Bytes Shape::shapeBody(Tag version) const {
    return Writer().rect(bounds()).raw(Encoder::styled({this}, version == Tag::DefineShape3));
}

Bytes Shape::morphBody(const Shape& end) const {
    const Bytes start = Encoder::styled({this, &end}, true);
    Writer out;
    // The number is the distance from behind itself to the end outline, so the start must be
    // encoded first. The end brings points only, as its styles already stand beside those of the
    // start.
    out.rect(bounds()).rect(end.bounds()).u32(static_cast<uint32_t>(start.size()));
    return out.raw(start).raw(Encoder::bare(end, 1, false));
}

Bytes Shape::glyphBody() const { return Encoder::bare(*this, kPixelsPerEm, true); }

}  // namespace swf
