// The system's faces in the order in which they are tried. Fontconfig is asked once and then let go of; a face is
// opened when a character first needs it. Glyphs are not hinted, so text scales evenly with its movie.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <string>
#include <vector>

#include "skia/sk_paint.h"
#include "skia/sk_path.h"
#include "skia/support/held.h"

/// For one thread at a time, but for metrics().
class SystemFonts {
public:
    /// Which of 256 characters a face has.
    struct Page {
        uint32_t first = 0;
        std::array<uint32_t, 8> bits{};
    };

    struct Face {
        std::string path;
        int index = 0;
        /// Sorted. Emptied when the file turns out to be unusable.
        std::vector<Page> pages;
        Held<FT_FaceRec, FT_Done_Face> opened;
    };

    SystemFonts();

    /// In ems.
    SkPaint::FontMetrics metrics() const { return metrics_; }

    /// Replaces the outline and answers the advance, both in ems. A character that no face has gets the default
    /// face's mark for that.
    float loadGlyph(char32_t code, SkPath& outline);

private:
    FT_Face open(Face& face);
    FT_Face faceFor(char32_t code);

    Held<FT_LibraryRec_, FT_Done_FreeType> library_;
    std::vector<Face> faces_;
    FT_Face default_ = nullptr;
    SkPaint::FontMetrics metrics_;
};
