// Turns the records of a shape into paths: one for each fill, and one for each run of a line style. Every edge goes
// into a chain of each fill that borders it, reversed for the fill on its left, so that all outlines run the same way
// round. At the end of a style set the chains are joined into contours; what does not close is dropped.
#pragma once

#include <span>
#include <vector>

#include "graphics/shape_instance.h"
#include "graphics/skia_shape.h"

/// A shape's point in pixels.
inline SkPoint ConvertFixWithMat(int32_t x, int32_t y) { return {fixedToFloat(x), fixedToFloat(y)}; }

class SkiaShapeBuilder {
public:
    /// The master of a shape, with the fills of the instance or its own. `maskOnly` leaves out paints and lines.
    static SkiaShapePtr BuildSkiaShape(const _ddShapeInstance* instance, bool maskOnly);
    static SkiaShapePtr BuildSkiaShape(const _ddShape* shape, bool maskOnly);

    static ShaderAndMat GenerateShaderAndMat(const _ddFill& fill);
    static std::vector<ShaderAndMat> BuildShaderAndMat(std::span<const _ddFill> fills);
    static std::vector<ShaderAndMat> BuildShaderAndMat(std::span<const _ddFillInstance> fills);
    /// Refills `paints` from the fills of a glyph. Solid fills need no allocation.
    static void BuildTextShaderAndMat(std::span<ShaderAndMat> paints, std::span<const _ddFillInstance> fills);

private:
    /// A point, and the segment that arrives at it.
    struct Vertex {
        SkPoint point;
        SkPoint control;
        bool curve = false;
    };

    /// Edges of one fill, in the order in which they were drawn.
    struct SubList {
        std::vector<Vertex> vertices;
        /// The contour runs from the last vertex to the first.
        bool reversed = false;

        SkPoint first() const { return (reversed ? vertices.back() : vertices.front()).point; }
        SkPoint last() const { return (reversed ? vertices.front() : vertices.back()).point; }
    };

    /// One side of the pen.
    struct Side {
        int fill = kNoFill;
        /// The chain that the next edge continues, if `open`.
        size_t chain = 0;
        bool open = false;
    };

    struct SkBuilderState {
        Side left;
        Side right;
        SkPoint pen;
        /// The line of the next edges; 0 wide for none.
        float lineWidth = 0;
        SkColor lineColor = 0;
        bool newStroke = true;
        bool newContour = true;
    };

    class Joiner;

    SkiaShapeBuilder(int nfill, bool maskOnly);
    static SkiaShapePtr build(std::span<const _ddShapeRecord> records, int nfill, bool maskOnly);

    void ConvertRecords(std::span<const _ddShapeRecord> records);
    void InitState() { state_ = {}; }
    void setFill(Side& side, int fill);
    void breakChains() { state_.left.open = state_.right.open = false; }
    void addEdge(const Vertex& end);
    void PushFillVertex(Side& side, bool reversed, const Vertex& end);
    void PushStrokeNodes(const Vertex& end);

    void BuildSubShape();
    void CheckFillRegionHasClosed(int fill);
    void SortFillSubList(int fill);
    static void GenerateFillSubRegions(SkPath& path, const SubList& chain, bool startsContour);
    void paintEachFillOnce();

    SkiaShapePtr shape_;
    bool maskOnly_;
    SkBuilderState state_;
    /// The style set so far, and the chains of each fill in it.
    SkiaShape::SubShape subShape_;
    std::vector<std::vector<SubList>> chains_;
};
