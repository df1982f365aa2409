// A shape as paths. A definition has a master in its own space, which owns the paints and the lines; an instance has a
// cache that holds only the fill paths, in device space. The cache is always mapped from the master in one step, so
// what it paints depends on the matrix alone and never on the frames before.
#pragma once

#include <memory>
#include <vector>

#include "graphics/render.h"
#include "graphics/shape.h"

/// What one fill paints with: the shader, or without one the colour.
struct ShaderAndMat {
    std::shared_ptr<SkShader> shader;
    /// Maps the shader into the shape.
    SkMatrix matrix;
    SkColor color = 0;
};

struct StrokeNode {
    SkPath path;
    SkColor color = 0;
    /// In pixels.
    float width = 0;
};

class SkiaShape {
public:
    /// One style set: its fills are painted in order, and then its lines from the last to the first.
    struct SubShape {
        std::vector<int> fills;
        std::vector<StrokeNode> strokes;
    };

    explicit SkiaShape(int nfill = 0);

    int getNfill() const { return static_cast<int>(paths_.size()); }
    SkPath& fillPath(int fill) { return paths_[fill]; }
    void SetFillPath(int fill, SkPath path) { paths_[fill] = std::move(path); }

    /// One for each fill, or none in a shape that only masks.
    std::vector<ShaderAndMat>& getShaderAndMat() { return paints_; }
    void SetShaderAndMat(std::vector<ShaderAndMat> paints) { paints_ = std::move(paints); }

    std::vector<SubShape>& subShapes() { return subShapes_; }
    void PushSubShape(SubShape subShape) { subShapes_.push_back(std::move(subShape)); }

    /// Lets go of the shaders, or of all that a master has besides its fill paths.
    void DestroyShaderAndMat();
    void DestroyStroke();

    /// Makes `mask` all fill paths together, to be filled by winding.
    void BuildMask(SkPath* mask) const;

    /// Of a cache: paints the master under `m`, mapping its paths only if they were last mapped by another matrix.
    void UpdateAndDrawSkShape(const SkiaShape& master, _ddRender* render, const _ddCXform& cx, const _ddMatrix& m);

private:
    void InitAndDraw(const SkiaShape& master, _ddRender* render, const _ddCXform& cx, const SkMatrix& full);
    void draw(const SkiaShape& master, _ddRender* render, const _ddCXform& cx, const SkMatrix& full) const;

    _ddMatrix matrix_ = ddEmptyMatrix;
    std::vector<SkPath> paths_;
    std::vector<ShaderAndMat> paints_;
    std::vector<SubShape> subShapes_;
};
