#include "player/text/text_layout.h"

#include <algorithm>
#include <span>
#include <utility>

#include "graphics/fixed.h"

namespace {

constexpr char16_t kCarriageReturn = u'\r';
constexpr char16_t kLineFeed = u'\n';

constexpr bool isLineBreak(char16_t unit) { return unit == kCarriageReturn || unit == kLineFeed; }

constexpr bool isWordCharacter(char16_t unit) { return unit > u' ' && unit <= u'~'; }

/// How many of the cells laid out must go to the next line together with text[at]; less than 1 for none.
int ddDrawTextField_FindWordPositon(std::span<const TextLayout::Cell> laidOut, std::u16string_view text, int at) {
    if (!isWordCharacter(text[at])) return 0;
    const int cellCount = static_cast<int>(laidOut.size());
    int before = at - 1;
    for (; before >= 0 && isWordCharacter(text[before]); --before) {
        // A word that fills its line is broken where it is. Each character of the word has a cell.
        const int cell = cellCount - (at - before);
        if (cell < 0 || laidOut[cell].startsLine()) return -1;
    }
    if (before < 0) return at;
    if (isLineBreak(text[before])) return -1;
    // A comma does not start a line: it takes the character before it along.
    if (text[before] != u' ' && text[at] == u',' && before == at - 1) --before;
    return before == 0 ? -1 : at - before - 1;
}

/// A character that the font cannot draw takes no room and gets no cell, and it changes no line: the text is laid out
/// as if it were not there. So the line breaks and the characters that the font draws are set apart first, and each
/// of those characters gets its cell, measured.
void keepDrawnUnits(TextLayout* layout, std::u16string_view text, const LayoutRules& rules) {
    layout->kept.clear();
    layout->cells.clear();
    for (const char16_t unit : text) {
        if (!isLineBreak(unit)) {
            const _ddFontLattice lattice = dd_newFontLattice(rules.font, rules.textSize, unit);
            if (ddFontLattice_getGlyphAdvance(&lattice) <= 0) continue;
            layout->cells.push_back({.lattice = lattice});
        }
        layout->kept.push_back(unit);
    }
}

/// Lays the measured cells out in place: a cell that is laid out takes the place of one that was measured before it or
/// of itself.
class LineBreaker {
public:
    LineBreaker(TextLayout& layout, const LayoutRules& rules) : layout_(layout), text_(layout.kept), rules_(rules) {}

    void run() {
        layout_.lines = 1;
        layout_.widestLine = 0;
        for (int at = 0; at < std::ssize(text_); ++at) {
            if (isLineBreak(text_[at])) {
                // CR LF is one break.
                if (text_[at] == kCarriageReturn || at == 0 || text_[at - 1] != kCarriageReturn) addReturn(at);
            } else {
                addCharacter(at);
            }
        }
        layout_.cells.resize(laidOut_);
        if (layout_.lines == 1) layout_.widestLine = std::max(layout_.widestLine, lineExtent_);
        layout_.penX = x_;
        numberLines();
    }

private:
    void addReturn(int at) {
        const bool justWrapped = x_ == 0 && layout_.lines > 1 && !isLineBreak(text_[at - 1]);
        if (!justWrapped) ++layout_.lines;
        afterReturn_ = true;
    }

    // Until the text is broken, a cell's line is the count of lines that it is on.

    void addCharacter(int at) {
        TextLayout::Cell cell = layout_.cells[measured_++];
        cell.position = x_;
        cell.line = layout_.lines;
        const int advance = ddFontLattice_getGlyphAdvance(&cell.lattice);
        const bool afterReturn = std::exchange(afterReturn_, false);
        x_ = clampCoordinate(int64_t{x_} + advance);
        measureLine();
        if (afterReturn) {
            cell.position = 0;
            x_ = advance;
        } else if (rules_.wraps && x_ > rules_.lineWidth) {
            cell.line = ++layout_.lines;
            if (text_[at] == u' ') {
                x_ = 0;
                return;
            }
            x_ = carryWordOver(at, advance);
            cell.position = x_ - advance;
        } else if (rules_.wraps && x_ == rules_.lineWidth) {
            x_ = 0;
            if (at + 1 < std::ssize(text_)) ++layout_.lines;
        }
        layout_.cells[laidOut_++] = cell;
    }

    void measureLine() {
        if (lineExtent_ < x_ && x_ <= rules_.lineWidth) lineExtent_ = x_;
        if (measuredLines_ < layout_.lines) {
            layout_.widestLine = std::max(layout_.widestLine, lineExtent_);
            measuredLines_ = layout_.lines;
        }
    }

    /// Moves the part of the word that is laid out already to the new line, and answers the pen after text[at].
    int carryWordOver(int at, int advance) {
        const auto laidOut = std::span(layout_.cells).first(laidOut_);
        const int carried = ddDrawTextField_FindWordPositon(laidOut, text_, at);
        if (carried < 1 || carried > std::ssize(laidOut)) return advance;
        const auto word = laidOut.last(carried);
        const int start = word.front().position;
        for (TextLayout::Cell& cell : word) {
            cell.position -= start;
            cell.line = layout_.lines;
        }
        lineExtent_ = start;
        return x_ - start;
    }

    /// Turns the counts into the lines that the cells are drawn on.
    void numberLines() {
        int line = -1;
        int counted = 0;
        for (TextLayout::Cell& cell : layout_.cells) {
            if (cell.startsLine()) {
                line += std::max(cell.line - counted, 1);
                counted = cell.line;
            }
            cell.line = line;
        }
    }

    TextLayout& layout_;
    const std::u16string_view text_;
    const LayoutRules& rules_;
    /// Cells of the layout, and cells measured, from the first.
    size_t laidOut_ = 0;
    size_t measured_ = 0;
    int x_ = 0;
    int lineExtent_ = 0;
    int measuredLines_ = 1;
    bool afterReturn_ = false;
};

}  // namespace

void layOutText(TextLayout* layout, std::u16string_view text, const LayoutRules& rules) {
    keepDrawnUnits(layout, text, rules);
    LineBreaker(*layout, rules).run();
}
