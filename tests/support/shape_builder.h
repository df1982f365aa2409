// Outlines for MovieBuilder, drawn as with a pen:
//
//     Shape().fill(kRed).line(2, kBlack).circle(0, 0, 20).newLayer().fill(kWhite).rect({-5, -5, 10, 10})
//
// A fill lies to the right of the pen, so a filled outline runs clockwise, as the ready-made ones do.
#pragma once

#include <optional>
#include <vector>

#include "support/movie_writer.h"

namespace swf {

struct Point {
    double x = 0;
    double y = 0;
};

struct Stop {
    /// 0 to 255.
    int ratio = 0;
    uint32_t color = 0;
};

struct Fill {
    Fill(uint32_t color) : color(color) {}

    /// From the left side of the box to its right.
    static Fill linear(std::vector<Stop> stops, const Box& box);
    static Fill linear(std::vector<Stop> stops, Point from, Point to);
    static Fill radial(std::vector<Stop> stops, Point center, double radius);
    /// The matrix maps the pixels of the bitmap into the shape.
    static Fill bitmap(Id bitmap, const Matrix& matrix = {});
    static Fill tiled(Id bitmap, const Matrix& matrix = {});

    /// The rest is as the file has it.
    uint8_t type = 0;
    uint32_t color = 0;
    std::vector<Stop> stops;
    Id bitmapId = 0;
    Matrix matrix;
};

class Shape {
public:
    /// The styles of the edges that follow.
    Shape& fill(const std::optional<Fill>& right);
    Shape& leftFill(const std::optional<Fill>& left);
    Shape& noFill() { return fill(std::nullopt); }
    Shape& line(double width, uint32_t color);
    Shape& noLine() { return line(0, 0); }
    /// What follows is painted over all that came before, and starts without styles.
    Shape& newLayer();

    Shape& moveTo(double x, double y);
    Shape& lineTo(double x, double y);
    Shape& curveTo(double controlX, double controlY, double x, double y);

    Shape& polygon(const std::vector<Point>& corners);
    Shape& rect(const Box& box);
    Shape& roundRect(const Box& box, double radius);
    Shape& ellipse(double centerX, double centerY, double radiusX, double radiusY);
    Shape& circle(double centerX, double centerY, double radius) { return ellipse(centerX, centerY, radius, radius); }

    /// Around all points, control points and lines.
    Box bounds() const;

    /// What follows the id in a shape tag of that version.
    Bytes shapeBody(Tag version) const;
    /// The same for a morph into `end`, which must have been drawn by the same calls with other numbers.
    Bytes morphBody(const Shape& end) const;
    /// The outline as a glyph: filled, and with its lengths taken as ems.
    Bytes glyphBody() const;

private:
    class Encoder;

    enum class Kind { LeftFill, RightFill, Line, NewLayer, Move, Edge, Curve };

    struct Step {
        Kind kind;
        Point point = {};
        Point control = {};
        std::optional<Fill> fill = {};
        double lineWidth = 0;
        uint32_t lineColor = 0;
    };

    Shape& add(Step step);
    /// Two curves for each quarter turn; the pen must stand at the start.
    void arc(Point center, Point radius, int firstQuarter, int quarters);

    std::vector<Step> steps_;
};

}  // namespace swf
