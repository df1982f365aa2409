/*
 * Replays shape records with a pen that has a fill on each side and a line style. An edge is added
 * to the open chain of either fill and to the current stroke. At the end of a style set, closed
 * chains go straight into the path of their fill, and the Joiner links the open ones into
 * contours. After the last record, each fill is kept only in the last set that names it, and the
 * paints are then added by fill number.
 */
#include "graphics/skia_shape_builder.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "skia/sk_gradient_shader.h"

namespace {

std::shared_ptr<SkShader> gradientShader(const _ddFill& fill) {
    std::vector<SkColor> colors;
    std::vector<float> positions;
    for (const ddGradientEntry& entry : fill.gradient->entries) {
        colors.push_back(entry.color);
        // Brings the ratio into the range that Skia expects, with kLastRatio becoming 1.
        positions.push_back(static_cast<float>(entry.ratio) / ddGradientEntry::kLastRatio);
    }
    // The gradient is laid out around the origin in a space of its own; the matrix of the fill
    // later carries it into the shape.
    constexpr float kRadius = static_cast<float>(kGradientRadiusTwips) / kTwipsPerPixel;
    constexpr auto kClamp = SkShader::TileMode::kClamp;
    return fill.type == FillType::RadialGradient
               ? SkGradientShader::CreateRadial({0, 0}, kRadius, colors, positions, kClamp)
               : SkGradientShader::CreateLinear({-kRadius, 0}, {kRadius, 0}, colors, positions, kClamp);
}

std::shared_ptr<SkShader> bitmapShader(const _ddFill& fill) {
    // With a null shader and the colour left at 0, such a fill paints nothing.
    if (!fill.bitmap || !fill.bitmap->image) return nullptr;
    SkBitmap bitmap;
    ddImageToSkBitmap(&bitmap, fill.bitmap->image.get());
    const auto mode = fill.type == FillType::TiledBitmap ? SkShader::TileMode::kRepeat : SkShader::TileMode::kClamp;
    return SkShader::CreateBitmapShader(bitmap, mode, mode);
}

void addSegment(SkPath& path, bool curve, SkPoint control, SkPoint end) {
    curve ? path.quadTo(control, end) : path.lineTo(end);
}

}  // namespace

/// Finds the loops among the open chains of a fill by walking from joint to joint. Coming back to a joint of the walk
/// closes a contour; a dead end drops the last chain. Each chain is taken once, so the sort is the greatest cost.
class SkiaShapeBuilder::Joiner {
public:
    // Sorts the ends of all chains by point, so that equal points lie side by side and form one
    // joint. With A from P to Q and B from Q to P there are four ends and two joints: P holds A's
    // start and B's end, Q holds B's start and A's end. Points have to be exactly equal to share a
    // joint.
    Joiner(std::vector<SubList>& chains, SkPath& path) : chains_(chains), path_(path), links_(chains.size()) {
        for (size_t i = 0; i < chains.size(); ++i) {
            ends_.push_back({chains[i].first(), false, i});
            ends_.push_back({chains[i].last(), true, i});
        }
        // At each joint the chains that start there come first, so a sound outline keeps its direction.
        std::sort(ends_.begin(), ends_.end(), [](const End& p, const End& q) {
            // The chain number settles ties, which makes the order, and so the contours, the same
            // on every run.
            return std::tie(p.point.x, p.point.y, p.last, p.chain) < std::tie(q.point.x, q.point.y, q.last, q.chain);
        });
        for (size_t i = 0; i < ends_.size(); ++i) {
            if (i == 0 || ends_[i].point != ends_[i - 1].point) joints_.push_back({.next = i});
            joints_.back().end = i + 1;
            Link& link = links_[ends_[i].chain];
            (ends_[i].last ? link.to : link.from) = joints_.size() - 1;
        }
    }

    void run() {
        // A walk ends when it is empty again, by a loop or by dead ends. Chains it did not reach
        // start walks of their own.
        for (size_t chain = 0; chain < chains_.size(); ++chain) {
            if (links_[chain].taken) continue;
            take(chain);
            while (!walk_.empty()) step();
        }
    }

private:
    // Marks a joint that the walk does not leave from.
    static constexpr size_t kNone = SIZE_MAX;

    struct End {
        SkPoint point;
        bool last;
        size_t chain;
    };
    // The ends that meet at one point, as the range from `next` up to but not including `end` in
    // ends_.
    struct Joint {
        /// The ends here that have not been tried.
        size_t next = 0;
        size_t end = 0;
        /// The step of the walk that leaves from here.
        size_t step = kNone;
    };
    // The joints that a chain leaves and reaches in its present direction.
    struct Link {
        size_t from = 0;
        size_t to = 0;
        // Stays set after the chain has left the walk, so no chain is tried twice.
        bool taken = false;
    };

    void take(size_t chain) {
        links_[chain].taken = true;
        // Noted before the push, when the size is the index that the chain is about to get.
        joints_[links_[chain].from].step = walk_.size();
        walk_.push_back(chain);
    }

    void backTo(size_t step) {
        // A joint that kept its step after its chain was dropped would later be mistaken for the
        // start of a loop.
        for (; walk_.size() > step; walk_.pop_back()) joints_[links_[walk_.back()].from].step = kNone;
    }

    // Does one of three things: writes out a loop, drops a dead end, or adds a chain. With A from
    // P to Q and B from Q to P, the walk takes A, finds B at Q, comes back to P at step 0 and
    // writes A and B as one contour.
    void step() {
        Joint& joint = joints_[links_[walk_.back()].to];
        if (const size_t start = joint.step; start != kNone) {
            // The loop may close in the middle of the walk. If it starts at step 1 of 3, chains 1
            // and 2 are written and chain 0 stays, to go on from the same joint. Only the first
            // chain moves the path, so the rest continue its contour.
            for (size_t i = start; i < walk_.size(); ++i) GenerateFillSubRegions(path_, chains_[walk_[i]], i == start);
            return backTo(start);
        }
        while (joint.next < joint.end && links_[ends_[joint.next].chain].taken) ++joint.next;
        // Only the last chain goes; the walk tries the other ends at the joint where that chain
        // began.
        if (joint.next == joint.end) return backTo(walk_.size() - 1);

        const End& end = ends_[joint.next];
        // The chain ends at this joint, so it is walked backwards. Its joints are swapped too, or
        // the next step would look at the joint that it has just left.
        if (end.last) {
            chains_[end.chain].reversed = !chains_[end.chain].reversed;
            std::swap(links_[end.chain].from, links_[end.chain].to);
        }
        take(end.chain);
    }

    // Belongs to the builder. The walk turns chains round in place.
    std::vector<SubList>& chains_;
    SkPath& path_;
    std::vector<Link> links_;
    std::vector<End> ends_;
    std::vector<Joint> joints_;
    // Chain numbers in walking order; each chain starts at the joint where the one before it ends.
    std::vector<size_t> walk_;
};

SkiaShapePtr SkiaShapeBuilder::BuildSkiaShape(const _ddShapeInstance* instance, bool maskOnly) {
    if (instance->fills.empty()) return BuildSkiaShape(instance->shape, maskOnly);
    SkiaShapePtr master = build(instance->shape->records, instance->fillCount, maskOnly);
    if (!maskOnly) master->SetShaderAndMat(BuildShaderAndMat(instance->fills));
    return master;
}

SkiaShapePtr SkiaShapeBuilder::BuildSkiaShape(const _ddShape* shape, bool maskOnly) {
    SkiaShapePtr master = build(shape->records, ddShape_getNFills(shape), maskOnly);
    if (!maskOnly) master->SetShaderAndMat(BuildShaderAndMat(shape->fills));
    return master;
}

ShaderAndMat SkiaShapeBuilder::GenerateShaderAndMat(const _ddFill& fill) {
    switch (fill.type) {
        // Holds both a shader and the colour; drawing prefers the shader.
        case FillType::Solid: return {newSkColorShader(fill.color), {}, fill.color};
        case FillType::RadialGradient:
        case FillType::LinearGradient: return {gradientShader(fill), ddMatrixToSkMatrix(fill.matrix)};
        case FillType::ClippedBitmap:
        case FillType::TiledBitmap: return {bitmapShader(fill), ddMatrixToSkMatrix(fill.matrix)};
        case FillType::None: break;
    }
    return {};
}

std::vector<ShaderAndMat> SkiaShapeBuilder::BuildShaderAndMat(std::span<const _ddFill> fills) {
    // Paint i belongs to fill i, since the records name fills by that same number.
    std::vector<ShaderAndMat> paints(fills.size());
    std::ranges::transform(fills, paints.begin(), GenerateShaderAndMat);
    return paints;
}

std::vector<ShaderAndMat> SkiaShapeBuilder::BuildShaderAndMat(std::span<const _ddFillInstance> fills) {
    std::vector<ShaderAndMat> paints(fills.size());
    std::ranges::transform(fills, paints.begin(), GenerateShaderAndMat, &_ddFillInstance::fill);
    return paints;
}

void SkiaShapeBuilder::BuildTextShaderAndMat(std::span<ShaderAndMat> paints, std::span<const _ddFillInstance> fills) {
    // Paints beyond the last fill keep what they had.
    for (size_t i = 0; i < paints.size() && i < fills.size(); ++i) {
        const _ddFill& fill = fills[i].fill;
        paints[i] = fill.type == FillType::Solid ? ShaderAndMat{nullptr, {}, fill.color} : GenerateShaderAndMat(fill);
    }
}

SkiaShapeBuilder::SkiaShapeBuilder(int nfill, bool maskOnly)
    : shape_(new SkiaShape(nfill)), maskOnly_(maskOnly), chains_(nfill) {
    // Even-odd lets a contour inside another one leave a hole.
    for (int fill = 0; fill < nfill; ++fill) SkPath_setFillType(&shape_->fillPath(fill), SkPath::FillType::kEvenOdd);
}

SkiaShapePtr SkiaShapeBuilder::build(std::span<const _ddShapeRecord> records, int nfill, bool maskOnly) {
    SkiaShapeBuilder builder(nfill, maskOnly);
    builder.ConvertRecords(records);
    // Needs all style sets, so it comes after the conversion.
    builder.paintEachFillOnce();
    return std::move(builder.shape_);
}

void SkiaShapeBuilder::ConvertRecords(std::span<const _ddShapeRecord> records) {
    for (const _ddShapeRecord& record : records) {
        const auto& [v0, v1, v2, v3] = record.values;
        switch (record.type) {
            // Records after this one are ignored. A list without an End record is finished after
            // the loop instead.
            case ShapeRecordType::End: return BuildSubShape();
            case ShapeRecordType::Move:
                state_.pen = ConvertFixWithMat(v0, v1);
                state_.newContour = true;
                // The next edge doesn't start where the last one ended, so it may not continue a
                // chain.
                breakChains();
                break;
            case ShapeRecordType::LeftFill: setFill(state_.left, v0); break;
            case ShapeRecordType::RightFill: setFill(state_.right, v0); break;
            case ShapeRecordType::LineStyle:
                // A width of 0 keeps addEdge from recording lines, which is how a mask goes
                // without them.
                state_.lineWidth = maskOnly_ ? 0 : static_cast<float>(v0) / kTwipsPerPixel;
                state_.lineColor = static_cast<SkColor>(v1);
                // Only a flag: the stroke is made when an edge arrives, so a style that draws
                // nothing leaves no empty stroke.
                state_.newStroke = state_.newContour = true;
                breakChains();
                break;
            case ShapeRecordType::NewStyles:
                BuildSubShape();
                // Finishing a set empties the chain lists, so a side left open would point at a
                // chain that is gone.
                InitState();
                break;
            case ShapeRecordType::Line: addEdge({ConvertFixWithMat(v0, v1), {}, false}); break;
            // The first pair is the end of the curve and the second its control point.
            case ShapeRecordType::Curve: addEdge({ConvertFixWithMat(v0, v1), ConvertFixWithMat(v2, v3), true}); break;
        }
    }
    BuildSubShape();
}

void SkiaShapeBuilder::setFill(Side& side, int fill) {
    // With 3 fills, 0 to 2 are kept; -1 and 3 both mean no fill.
    side.fill = fill >= 0 && fill < shape_->getNfill() ? fill : kNoFill;
    breakChains();
}

void SkiaShapeBuilder::addEdge(const Vertex& end) {
    PushFillVertex(state_.left, true, end);
    PushFillVertex(state_.right, false, end);
    if (state_.lineWidth > 0) PushStrokeNodes(end);
    // Moved last, because new chains and contours start from the old pen position.
    state_.pen = end.point;
}

void SkiaShapeBuilder::PushFillVertex(Side& side, bool reversed, const Vertex& end) {
    if (side.fill == kNoFill) return;
    std::vector<SubList>& chains = chains_[side.fill];
    if (!side.open) {
        // The lists are emptied after each style set, so an empty one means that this set has not
        // named the fill yet. That lists each fill once.
        if (chains.empty()) subShape_.fills.push_back(side.fill);
        // An index and not a pointer, because the list may move its chains as it grows.
        side.chain = chains.size();
        side.open = true;
        // The first vertex is just the starting point; no segment arrives at it.
        chains.push_back({{{state_.pen, {}, false}}, reversed});
    }
    chains[side.chain].vertices.push_back(end);
}

void SkiaShapeBuilder::PushStrokeNodes(const Vertex& end) {
    if (std::exchange(state_.newStroke, false)) subShape_.strokes.push_back({{}, state_.lineColor, state_.lineWidth});
    // There is a stroke by now: newStroke is set at the start and again with each new style set.
    SkPath& path = subShape_.strokes.back().path;
    if (std::exchange(state_.newContour, false)) path.moveTo(state_.pen);
    addSegment(path, end.curve, end.control, end.point);
}

void SkiaShapeBuilder::BuildSubShape() {
    if (subShape_.fills.empty() && subShape_.strokes.empty()) return;
    // Fills paint in the order of their numbers, not in the order in which edges touched them.
    std::sort(subShape_.fills.begin(), subShape_.fills.end());
    for (const int fill : subShape_.fills) {
        CheckFillRegionHasClosed(fill);
        SortFillSubList(fill);
    }
    shape_->PushSubShape(std::exchange(subShape_, {}));
}

void SkiaShapeBuilder::CheckFillRegionHasClosed(int fill) {
    const auto closed = [](const SubList& chain) { return chain.first() == chain.last(); };
    for (const SubList& chain : chains_[fill]) {
        // A chain that ends where it began is a whole contour and needs no joining.
        if (closed(chain)) GenerateFillSubRegions(shape_->fillPath(fill), chain, true);
    }
    std::erase_if(chains_[fill], closed);
}

void SkiaShapeBuilder::SortFillSubList(int fill) {
    Joiner(chains_[fill], shape_->fillPath(fill)).run();
    // The contours stay in the path; only the chains go, ready for the next style set.
    chains_[fill].clear();
}

void SkiaShapeBuilder::GenerateFillSubRegions(SkPath& path, const SubList& chain, bool startsContour) {
    if (startsContour) path.moveTo(chain.first());
    const std::vector<Vertex>& vertices = chain.vertices;
    // Segment i joins vertices i - 1 and i, and a quadratic curve has the same control point both
    // ways. Of three vertices, forward draws segments 1 and 2 to points 1 and 2; reversed starts
    // at vertex 2 and draws segment 2 to point 1, then segment 1 to point 0.
    for (size_t step = 1; step < vertices.size(); ++step) {
        const size_t i = chain.reversed ? vertices.size() - step : step;
        addSegment(path, vertices[i].curve, vertices[i].control, vertices[chain.reversed ? i - 1 : i].point);
    }
}

/// A fill has one path for all the style sets that name it, and a translucent one must not be painted twice.
void SkiaShapeBuilder::paintEachFillOnce() {
    std::vector<bool> paintedLater(shape_->getNfill());
    // Runs from the last set to the first, so the last mention wins: sets {0, 1} and {1} become
    // {0} and {1}.
    for (auto subShape = shape_->subShapes().rbegin(); subShape != shape_->subShapes().rend(); ++subShape) {
        std::erase_if(subShape->fills, [&](int fill) -> bool { return paintedLater[fill]; });
        for (const int fill : subShape->fills) paintedLater[fill] = true;
    }
}
