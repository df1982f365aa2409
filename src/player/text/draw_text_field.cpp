/*
 * Lays out, scrolls, aligns and draws editable text in the device font. Changes to a field mark it
 * dirty or scrolled; the next update pass measures the text again if it is dirty, places the cells
 * on the stage and reports the old and new covered rectangles. Drawing shifts copies of those
 * placed cells, so it relies on an update pass having run. Scripts that ask for line counts
 * between passes get a provisional layout, which leaves the dirty flag set.
 */
#include "player/text/draw_text_field.h"

#include <algorithm>

#include "action/classes/text_field_binding.h"
#include "action/number_text.h"
#include "action/script_turn.h"
#include "foundation/ascii.h"
#include "foundation/pet_aux.h"
#include "graphics/current_stage.h"
#include "graphics/render.h"
#include "graphics/skia_adapter.h"
#include "graphics/update_list.h"
#include "player/characters/text_field.h"
#include "player/display/draw_clip.h"
#include "player/player.h"

namespace {

/// How far the marquee moves in a step.
constexpr int kMarqueeStep = 4 * kFixedOne;
/// Pixels of the field's width that horizontal scrolling leaves unused.
constexpr int kScrollMargin = 5;
/// What measuring and placing one cell costs a turn.
constexpr size_t kStepsPerCell = 4;

_ddRect fieldRect(const ddDrawTextField* field) {
    return ddRect_setSize(ddDrawTextField_getTextField(field)->bounds, field->width, field->height);
}

/// On the stage.
int lineHeight(const ddDrawTextField* field) {
    // Both terms are in twips: a fontHeight of 480 and a leading of 40 make a line of 26 pixels.
    return twipsToFixed(int64_t{field->fontHeight} + ddDrawTextField_getTextField(field)->leading);
}

/// How far the lines above the first one shown push it down.
int scrolledHeight(const ddDrawTextField* field) {
    return clampCoordinate(int64_t{field->scroll - 1} * lineHeight(field));
}

/// The cells of `lineCount` lines, from the first one shown. A line without cells counts as well.
std::span<TextLayout::Cell> shownCells(ddDrawTextField* field, int lineCount = INT32_MAX) {
    auto& cells = field->layout.cells;
    const auto lineStart = [&cells](int64_t line) {
        return std::ranges::partition_point(cells, [line](const TextLayout::Cell& cell) { return cell.line < line; });
    };
    const int64_t first = int64_t{field->scroll} - 1;
    return {lineStart(first), lineStart(first + lineCount)};
}

void ddDrawTextField_BuildFont(ddDrawTextField* field, const _ddMatrix& matrix) {
    // Twips are scaled here as if they were pixels, to keep fractions during the transform. A
    // height of 240 under a doubling matrix gives a fontHeight of 480 and a textSize of 24.
    const int height = pixelsToFixed(ddDrawTextField_getTextField(field)->height);
    field->fontHeight = wholePixel(ddMatrix_applyHeight(matrix, height));
    field->textSize = static_cast<float>(field->fontHeight) / kTwipsPerPixel;
}

/// The part of the text that there are glyphs for.
std::u16string ddDrawTextField_ConvertToUnicode(ddDrawTextField* field) {
    constexpr size_t kLongestSequence = 4;
    const std::string_view text = field->text;
    // UTF-8 never has fewer bytes than the UTF-16 units it encodes, so the byte count is a large
    // enough claim. If less is granted, four bytes a glyph are still enough to use up the grant.
    std::u16string units = PetAUX::Utf82Unicode(text.substr(0, field->share.claim(text.size()) * kLongestSequence));
    // The second claim returns the surplus: five two-byte letters first claim 10 glyphs, then keep
    // 5. It grants at most units.size(), so the resize can only cut.
    units.resize(field->share.claim(units.size()));
    return units;
}

/// A field's cells hold nothing of the device font, so there is nothing to give back to it.
void ddDrawTextField_destroyTextFont(ddDrawTextField*) {}

void layOut(ddDrawTextField* field, const _ddMatrix& matrix) {
    ddDrawTextField_destroyTextFont(field);
    ddDrawTextField_BuildFont(field, matrix);
    const std::u16string units = ddDrawTextField_ConvertToUnicode(field);
    ScriptTurn::charge(units.size() * kStepsPerCell);
    layOutText(&field->layout, units,
               {.font = &field->player->font,
                .textSize = field->textSize,
                .lineWidth = ddRect_getWidth(ddMatrix_applyRect(matrix, fieldRect(field))),
                .wraps = !ddDrawTextField_getWordWrap(field)});
    // Memory follows the share of glyphs, so that one long text is not paid for by every field that once showed it.
    const auto shrink = [](auto& items) {
        // With 10 items a capacity of up to 104 is kept, so small edits do not reallocate each
        // time.
        if (items.capacity() > 4 * items.size() + 64) items.shrink_to_fit();
    };
    shrink(field->layout.cells);
    shrink(field->layout.kept);
}

/// Lays the text out for a script that asks about it. The field stays dirty: only the update pass knows its real
/// matrix, and it places the cells.
void ddDrawTextField_update(ddDrawTextField* field) {
    if (field->player->fullRedraw) field->dirty = true;
    if (!field->dirty) return;
    _ddMatrix matrix = field->matrix;
    for (const _ddDrawClip* clip = field->parent.get(); clip; clip = clip->parent.get()) {
        matrix = ddMatrix_multiply(clip->matrix, matrix);
    }
    layOut(field, matrix);
}

/// Lines that are scrolled away are placed too, above the first one shown once it is moved up into the field.
void placeCells(ddDrawTextField* field, int offset) {
    for (TextLayout::Cell& cell : field->layout.cells) {
        const int64_t y = field->bounds.ymin + int64_t{cell.line} * lineHeight(field);
        // Cells were measured at the scaled text size, so their positions are stage lengths
        // already and need no matrix.
        const int64_t x = int64_t{field->bounds.xmin} + cell.position + offset;
        ddFontLattice_getUpdateList(&cell.lattice, nullptr,
                                    dd_makeTranslationMatrix(clampCoordinate(x), clampCoordinate(y)));
    }
}

/// The shift stays in the cells' rectangles, which later moves only displace. Movies rely on all lines being aligned
/// as one.
void alignCells(ddDrawTextField* field) {
    // A field of 100 pixels with 60 pixels of cells has 40 to spare: right alignment shifts by 39,
    // centring by 20. Text that is too wide makes the spare negative, which pulls right-aligned
    // text to the left and leaves centred text in place.
    int64_t spare = ddRect_getWidth(field->bounds);
    for (const TextLayout::Cell& cell : shownCells(field)) spare -= ddFontLattice_getGlyphAdvance(&cell.lattice);

    const TextAlignment alignment = ddDrawTextField_getTextField(field)->alignment;
    int shift = 0;
    if (alignment == TextAlignment::Right) shift = clampCoordinate(spare - kFixedOne);
    if (alignment == TextAlignment::Center && spare > 0) shift = clampCoordinate(spare / 2);
    if (shift == 0) return;
    for (TextLayout::Cell& cell : field->layout.cells) cell.lattice.rect = ddRect_displace(cell.lattice.rect, shift, 0);
}

_ddRect coveredRect(ddDrawTextField* field) {
    _ddRect rect = ddInvalidRect;
    for (const TextLayout::Cell& cell : shownCells(field)) rect = ddRect_containRect(rect, cell.lattice.rect);
    // Cells are placed as if nothing were scrolled, so their union is moved up before it is cut to
    // the field.
    rect = ddRect_intersectRect(ddRect_displace(rect, 0, -scrolledHeight(field)), field->bounds);
    if (!ddRect_isEmpty(rect)) rect.xmax = clampCoordinate(int64_t{rect.xmax} + kFixedOne);
    return rect;
}

void ddDrawTextField_getUpdateList(ddDrawTextField* field, ddUpdateList* list, const _ddMatrix& parentMatrix) {
    const _ddMatrix matrix = ddMatrix_multiply(parentMatrix, field->matrix);
    const _ddMatrix& last = field->lastMatrix;
    // Translation is left out: a field that merely moves keeps its layout and has its cells
    // displaced.
    const bool reshaped = matrix.a != last.a || matrix.b != last.b || matrix.c != last.c || matrix.d != last.d;
    if (reshaped || field->player->fullRedraw || stageForcesRebuild()) field->dirty = true;
    if (!field->dirty && !field->scrolled && matrix == last) return;

    field->lastMatrix = matrix;
    field->bounds = ddMatrix_applyRect(matrix, fieldRect(field));
    if (field->dirty) layOut(field, matrix);
    placeCells(field, ddMatrix_applyHeight(parentMatrix, field->offset));
    // Cells of an earlier layout still carry their shift, and aligning them again would add it
    // twice.
    if (field->dirty) alignCells(field);
    field->dirty = field->scrolled = false;

    // The old rectangle is reported before it is replaced, so that the place the text leaves is
    // repainted too.
    ddUpdateList_includeRect(list, field->textRect);
    field->textRect = coveredRect(field);
    ddUpdateList_includeRect(list, field->textRect);
}

void ddDrawTextField_drawInImage(ddDrawTextField* field, _ddRender* render, const _ddMatrix& matrix,
                                 const _ddCXform& parentCXform) {
    // A bitmap cache draws its content elsewhere than the update pass placed it.
    const int32_t dx = clampToInt32(int64_t{matrix.tx} - field->lastMatrix.tx);
    const int32_t dy = clampToInt32(int64_t{matrix.ty} - field->lastMatrix.ty);
    // Ink may overhang a cell or the field. It is cut to what the update pass reports, or it would be left behind.
    const _ddRect visible =
        ddRect_displace(ddRect_intersectRect(ddRect_grow(field->textRect, kFixedOne), field->bounds), dx, dy);
    if (ddRect_isEmpty(visible) || !render->canvas) return;
    ddRender_saveCanvas(render);
    SkCanvas_clipRect(render->canvas, ddRectToSkRect(ddRect_integerRect(visible)), SkRegion::Op::kIntersect);

    SkPaint& paint = render->paint;
    useDeviceFont(&paint);
    paint.setColor(ddCXform_apply(ddCXform_compose(parentCXform, field->cxform), field->textColor));
    paint.setTextSize(field->textSize);
    const int yShift = scrolledHeight(field);
    for (const TextLayout::Cell& cell : shownCells(field, ddDrawTextField_getDisplayLines(field))) {
        // The shift goes to a copy, because the next update pass displaces the cells from where
        // the last one put them.
        _ddFontLattice lattice = cell.lattice;
        lattice.rect = ddRect_displace(lattice.rect, dx, dy);
        ddFontLattice_drawInImage(&lattice, visible, yShift, render);
    }
    paint.reset();
    ddRender_restoreCanvas(render);
}

void ddDrawTextField_computeScrollOffset(ddDrawTextField* field) {
    // An hScroll of 30 gives an offset of -30 pixels. If the text is already moved and hScroll
    // reaches the width covered in the last update pass, the offset returns to 0.
    const bool moves = field->hScroll < ddRect_getWidth(field->textRect) || field->offset >= 0;
    field->offset = moves ? -pixelsToFixed(field->hScroll) : 0;
}

}  // namespace

ddDrawTextField::~ddDrawTextField() { ddActionMovieClip_removeTextField(this); }

void ddDrawTextField::getUpdateList(ddUpdateList* list, const _ddMatrix& parentMatrix) {
    ddDrawTextField_getUpdateList(this, list, parentMatrix);
}

void ddDrawTextField::drawInImage(const DrawTarget& target, const _ddMatrix& parentMatrix,
                                  const _ddCXform& parentCXform) {
    ddDrawTextField_drawInImage(this, target.render, ddMatrix_multiply(parentMatrix, matrix), parentCXform);
}

_ddRect ddDrawTextField::getRect() { return ddMatrix_applyRect(matrix, fieldRect(this)); }

DrawableHolder<ddDrawTextField> dd_newDrawTextField(_ddPlayer* player, ddTextField* definition) {
    auto field = makeDrawable<ddDrawTextField>();
    field->character = shareCharacter(definition);
    field->player = player;
    field->bounds = definition->bounds;
    field->textColor = definition->color;
    if (definition->initialText) {
        const std::string_view text = *definition->initialText;
        field->text = text.substr(0, field->share.claim(text.size()));
    }
    // The test for an empty text is needed because all_of holds for one. "42" sets a number, while
    // "-4" and "4.2" leave the value alone.
    if (!field->text.empty() && std::ranges::all_of(field->text.view(), isAsciiDigit)) {
        field->value = dd_newActionValue_int(clampToInt32(parseInteger(field->text, 0)));
    }
    return field;
}

DrawablePtr ddTextField_instantiate(_ddPlayer* player, ddTextField* definition) {
    DrawablePtr field = dd_newDrawTextField(player, definition);
    field->matrix = player->rootMatrix;
    return field;
}

ddTextField* ddDrawTextField_getTextField(const ddDrawTextField* field) {
    return static_cast<ddTextField*>(field->character.get());
}

void ddDrawTextField_setParentClip(ddDrawTextField* field, _ddDrawClip* clip) { field->parent = clip; }

void ddDrawTextField_setText(ddDrawTextField* field, const ScriptText& text) {
    // An equal text, or one that the turn cannot pay for, leaves the layout and scroll position as
    // they are.
    if (!ScriptTurn::chargeBytes(text.size()) || text.view() == field->text.view()) return;
    field->text = text;
    field->dirty = true;
    field->offset = 0;
    // This lays the dirty field out, so it must run even when the count goes unused: the text
    // width below is read from that layout.
    const int lines = ddDrawTextField_getLineNum(field);
    if (ddTextField_getWordWrap(ddDrawTextField_getTextField(field))) {
        field->maxScroll = lines - ddDrawTextField_getDisplayLines(field) + 1;
        field->textHeight = saturate<int>(lines * ddDrawTextField_getItemHeight(field));
        field->scroll = 1;
    } else {
        // A text of 130 pixels in a field 100 wide can scroll by 130 - 95 = 35 pixels.
        field->maxhScroll = ddDrawTextField_getTextWidth(field) - ddDrawTextField_getDisplayHLines(field);
        field->hScroll = 1;
    }
}

void ddDrawTextField_setTextColor(ddDrawTextField* field, uint32_t color) {
    field->textColor = color;
    field->dirty = true;
}

void ddDrawTextField_setWidth(ddDrawTextField* field, int width) {
    field->width = width;
    field->dirty = true;
}

void ddDrawTextField_setHeight(ddDrawTextField* field, int height) {
    field->height = height;
    field->dirty = true;
}

void ddDrawTextField_setScroll(ddDrawTextField* field, int line) {
    field->scroll = std::max(std::min(line, field->maxScroll), 1);
    field->scrolled = true;
}

void ddDrawTextField_sethScroll(ddDrawTextField* field, int pixels) {
    field->hScroll = std::max(std::min(pixels, field->maxhScroll), 0);
    ddDrawTextField_computeScrollOffset(field);
    field->dirty = true;
}

void ddDrawTextField_setEnableScoll(ddDrawTextField* field, bool singleLine) {
    field->singleLine = singleLine;
    field->dirty = true;
}

bool ddDrawTextField_autoScroll(ddDrawTextField* field, bool restart) {
    if (!field->singleLine) ddDrawTextField_setEnableScoll(field, true);
    // The covered width shrinks as the text leaves the field on the left; with 4 pixels or less
    // remaining, it has run out. The width dates from the last update pass, so steps taken without
    // one in between do not see their own effect.
    const bool ranOut = ddRect_getWidth(field->textRect) <= kMarqueeStep && field->offset < 0;
    field->offset = restart || ranOut ? 0 : clampCoordinate(int64_t{field->offset} - kMarqueeStep);
    field->scrolled = true;
    return ranOut && !restart;
}

double ddDrawTextField_getItemHeight(const ddDrawTextField* field) {
    const ddTextField* definition = ddDrawTextField_getTextField(field);
    // A height of 240 twips and a leading of 40 make 14 pixels, with no matrix applied.
    return static_cast<double>(definition->height + definition->leading) / kTwipsPerPixel;
}

int ddDrawTextField_getItemWidth(ddDrawTextField* field) {
    ddDrawTextField_update(field);
    return wholePixel(field->layout.widestLine);
}

int ddDrawTextField_getLineNum(ddDrawTextField* field) {
    ddDrawTextField_update(field);
    return field->layout.lines;
}

int ddDrawTextField_getDisplayLines(const ddDrawTextField* field) {
    const double itemHeight = ddDrawTextField_getItemHeight(field);
    if (itemHeight <= 0) return 1;
    // Rounding to the nearest counts a line that fits for the most part: 110 pixels at 14 a line
    // are 7.86, so 8 lines.
    return std::max(nearest(fixedToDouble(ddRect_getHeight(fieldRect(field))) / itemHeight), 0);
}

int ddDrawTextField_getDisplayHLines(const ddDrawTextField* field) {
    return wholePixel(ddRect_getWidth(fieldRect(field))) - kScrollMargin;
}

bool ddDrawTextField_getWordWrap(const ddDrawTextField* field) {
    // The marquee's singleLine overrides a definition that wraps. The layout negates this answer
    // for its own wrapping rule.
    return field->singleLine || !ddTextField_getWordWrap(ddDrawTextField_getTextField(field));
}
