// Breaks a text into lines of device-font cells. Lengths are in 1/1024 pixel.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "player/text/device_font.h"

struct TextLayout {
    struct Cell {
        _ddFontLattice lattice;
        /// From the start of its line.
        int position = 0;
        /// The line that it is drawn on, from 0. Every line that the layout counts takes one, also a line that no cell
        /// starts.
        int line = 0;

        bool startsLine() const { return position == 0; }
    };

    std::vector<Cell> cells;
    /// An empty line counts here, though no cell starts it.
    int lines = 0;
    int widestLine = 0;
    /// Where the pen ended.
    int penX = 0;

    /// The line breaks and the characters that the font draws, in the order of the text. Only the layout uses it; it is
    /// kept here to keep its memory.
    std::u16string kept;
};

struct LayoutRules {
    CFont* font;
    float textSize;
    int lineWidth;
    /// Otherwise only CR and LF break a line.
    bool wraps;
};

/// Replaces the layout, keeping its memory.
void layOutText(TextLayout* layout, std::u16string_view text, const LayoutRules& rules);
