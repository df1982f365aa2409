/*
 * Draws and hit-tests a shape that lies between a start and an end shape. Setting a ratio rewrites
 * the working shape's records and fills from both shapes, walked in step, and then makes a new
 * instance of it, which updating, drawing and hit testing use. Until the first ratio is set there
 * is no instance, and those three do nothing. An update pass has to come before drawing, because
 * it stores the bounds that drawing tests against the dirty area.
 */
#include "player/display/draw_morph.h"

#include <algorithm>
#include <span>

#include "action/script_turn.h"
#include "graphics/color.h"
#include "graphics/shape_drawing.h"
#include "graphics/update_list.h"
#include "player/characters/morph_shape.h"
#include "player/display/draw_shape.h"

namespace {

constexpr int kRatioRange = 65536;

bool isPoint(const _ddShapeRecord& record) {
    return record.type == ShapeRecordType::Move || record.type == ShapeRecordType::Line ||
           record.type == ShapeRecordType::Curve;
}

/// Walks the records of one of the two shapes and knows where its pen is.
class Outline {
public:
    explicit Outline(const _ddShape* shape) : rest_(shape->records) {}

    bool ended() const { return rest_.empty() || rest_.front().type == ShapeRecordType::End; }
    bool atPoint() const { return !ended() && isPoint(rest_.front()); }
    bool atMove() const { return !ended() && rest_.front().type == ShapeRecordType::Move; }

    /// A move to where the pen is: what this shape does while the other has a record that it lacks.
    const _ddShapeRecord& stay() const { return pen_; }

    // The caller makes sure that a record is left. The reference outlives the step, because the
    // span only views the shape's own records. The first two values of a point record become the
    // pen, and new styles put the pen back at the origin.
    const _ddShapeRecord& take() {
        const _ddShapeRecord& record = rest_.front();
        rest_ = rest_.subspan(1);
        if (isPoint(record)) movePen(record.values[0], record.values[1]);
        if (record.type == ShapeRecordType::NewStyles) movePen(0, 0);
        return record;
    }

private:
    void movePen(int32_t x, int32_t y) { pen_ = {ShapeRecordType::Move, {x, y, x, y}}; }

    std::span<const _ddShapeRecord> rest_;
    _ddShapeRecord pen_{ShapeRecordType::Move, {}};
};

// The weights are in 1024ths: ratio 32768 gives 512 and 512, so 100 and 300 sum to 204800 before
// the shift. The sum needs 64 bits, as a large coordinate times 1024 overflows 32.
int32_t blend(int32_t start, int32_t end, int ratio) {
    return clampCoordinate((int64_t{start} * ((kRatioRange - ratio) >> 6) + int64_t{end} * (ratio >> 6)) >>
                           kFixedShift);
}

// At ratio 0 the start record keeps its type, so straight edges stay straight. At any other ratio
// a line paired with a curve comes out as a curve.
_ddShapeRecord blendPoints(const _ddShapeRecord& start, const _ddShapeRecord& end, int ratio) {
    // A straight edge has its midpoint as its control point, and so bends into a curve.
    _ddShapeRecord record{ratio != 0 && end.type == ShapeRecordType::Curve ? end.type : start.type, {}};
    for (size_t i = 0; i < std::size(record.values); ++i)
        record.values[i] = blend(start.values[i], end.values[i], ratio);
    return record;
}

_ddShapeRecord blendStyle(_ddShapeRecord style, int ratio) {
    if (style.type != ShapeRecordType::LineStyle) return style;
    // One record of the start shape carries the line style of both ends. The values are copied out
    // before the first two are overwritten.
    const auto [startWidth, startColor, endWidth, endColor] = style.values;
    style.values[0] = blend(startWidth, endWidth, ratio);
    style.values[1] = static_cast<int32_t>(ddColor_interpolate(startColor, endColor, ratio));
    return style;
}

/// Every step uses up a record of one shape or both, so shapes that do not match still come to an end.
void blendRecords(_ddShape* working, const ddMorphShape* morph, int ratio) {
    Outline start(morph->startShape.get());
    Outline end(morph->endShape.get());
    auto& records = working->records;
    records.clear();
    // The start shape alone ends the loop and supplies the styles; whatever the end shape has left
    // by then is dropped.
    while (!start.ended()) {
        if (!start.atPoint()) {
            records.push_back(blendStyle(start.take(), ratio));
        } else if (!end.ended() && !end.atPoint()) {
            end.take();
        } else if (end.atMove() && !start.atMove()) {
            // Keeps contours paired. For move, line, line against move, line, move, line, the
            // third step puts out a move blended from the start's pen and the end's second move,
            // and the last lines then meet.
            records.push_back(blendPoints(start.stay(), end.take(), ratio));
        } else if (end.ended() || (start.atMove() && !end.atMove())) {
            records.push_back(blendPoints(start.take(), end.stay(), ratio));
        } else {
            records.push_back(blendPoints(start.take(), end.take(), ratio));
        }
    }
    ddShape_end(working);
}

void blendFills(_ddShape* working, const ddMorphShape* morph, int ratio) {
    const auto& start = morph->startShape->fills;
    const auto& end = morph->endShape->fills;
    // The working shape has a fill for each one of the start shape. Those without a partner in the
    // end shape keep their start look.
    for (size_t i = 0; i < std::min(start.size(), end.size()); ++i) {
        ddFill_interpolate(&working->fills[i], &start[i], &end[i], ratio);
    }
}

void ddDrawMorph_getUpdateList(_ddDrawMorph* morph, ddUpdateList* list, const _ddMatrix& matrix) {
    // A ratio change replaces the instance, so the bounds of the last pass are kept on the morph
    // and handed in here before they are overwritten.
    ddShapeInstance_getUpdateList(morph->instance.get(), list, matrix, morph->bounds);
    morph->bounds = ddShapeInstance_getBounds(morph->instance.get());
}

void ddDrawMorph_drawInImage(_ddDrawMorph* morph, const DrawTarget& target, const _ddMatrix& matrix,
                             const _ddCXform& cxform) {
    if (!ddUpdateList_intersectsRect(target.dirty, morph->bounds)) return;
    DrawShapeInstance(morph->instance.get(), matrix, cxform, target.render);
}

}  // namespace

void _ddDrawMorph::getUpdateList(ddUpdateList* list, const _ddMatrix& parentMatrix) {
    if (instance) ddDrawMorph_getUpdateList(this, list, ddMatrix_multiply(parentMatrix, matrix));
}

void _ddDrawMorph::drawInImage(const DrawTarget& target, const _ddMatrix& parentMatrix, const _ddCXform& parentCXform) {
    if (!instance) return;
    ddDrawMorph_drawInImage(this, target, ddMatrix_multiply(parentMatrix, matrix),
                            ddCXform_compose(parentCXform, cxform));
}

DrawableHolder<_ddDrawMorph> dd_newDrawMorph(ddMorphShape* character) {
    auto morph = makeDrawable<_ddDrawMorph>();
    morph->character = shareCharacter(character);
    // A copy, because blending overwrites records and fills, and the character's start shape must
    // stay intact as the source of every later blend.
    morph->working = dd_newShape_copy(character->startShape.get());
    return morph;
}

DrawablePtr ddMorphShape_instantiate(ddMorphShape* character) {
    auto morph = dd_newDrawMorph(character);
    ddDrawMorph_setRatio(morph.get(), 0);
    return morph;
}

void ddDrawMorph_setRatio(_ddDrawMorph* morph, int ratio) {
    // Wraps into 0 to 65535, so 65536 counts as 0. The result never equals kNoRatio, so the first
    // call always builds an instance.
    ratio &= kRatioRange - 1;
    if (ratio == morph->ratio) return;
    morph->ratio = ratio;
    const auto* character = static_cast<const ddMorphShape*>(morph->character.get());
    _ddShape* working = morph->working.get();
    blendRecords(working, character, ratio);
    blendFills(working, character, ratio);
    ScriptTurn::charge(working->records.size() + working->fills.size());
    // The working shape is reused, so what was built from its old records has to go before the new
    // instance is drawn.
    ddShape_dropSkiaShape(working);
    morph->instance = dd_newShapeInstance(working);
}

_ddShapeInstance* ddDrawMorph_getMask(const _ddDrawMorph* morph) { return ddDrawShape_getMask(morph); }

bool ddDrawMorph_hitTest(const _ddMatrix& matrix, _ddDrawMorph* morph, int x, int y) {
    return morph->instance && ddShapeInstance_hitTest(matrix, morph->instance.get(), x, y, ddDrawMorph_getMask(morph));
}
