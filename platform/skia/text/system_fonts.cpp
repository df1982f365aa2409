/*
 * Asks Fontconfig for an ordered list of faces and has FreeType turn single characters into
 * outlines and advances in ems. The constructor builds the list and opens the first usable face as
 * the default, whose metrics it keeps. For a character, loadGlyph takes the first listed face that
 * has it, opens it if need be, and lets FreeType replay the outline through callbacks into the
 * caller's path. The default is a borrowed pointer, owned by its entry in the list.
 */
#include "skia/text/system_fonts.h"

#include <fontconfig/fontconfig.h>
#include FT_OUTLINE_H

#include "skia/raster/curves.h"

namespace {

const FcChar8* fcText(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

std::vector<SystemFonts::Page> pagesOf(const FcCharSet* characters) {
    std::vector<SystemFonts::Page> pages;
    SystemFonts::Page page;
    FcChar32 next = 0;
    // Fontconfig walks the pages in ascending order, which the binary search in hasCharacter
    // relies on.
    for (page.first = FcCharSetFirstPage(characters, page.bits.data(), &next); page.first != FC_CHARSET_DONE;
         page.first = FcCharSetNextPage(characters, page.bits.data(), &next)) {
        pages.push_back(page);
    }
    pages.shrink_to_fit();
    return pages;
}

/// The default face first, then each face that adds characters.
std::vector<SystemFonts::Face> listFaces() {
    const Held<FcConfig, FcConfigDestroy> config(FcInitLoadConfigAndFonts());
    const Held<FcPattern, FcPatternDestroy> wanted(FcPatternCreate());
    if (!config || !wanted) return {};
    FcPatternAddString(wanted.get(), FC_FAMILY, fcText("sans-serif"));
    // Without a language of its own, the choice would follow the locale.
    FcPatternAddString(wanted.get(), FC_LANG, fcText("en"));
    FcPatternAddBool(wanted.get(), FC_OUTLINE, FcTrue);
    // Both substitutions must come before the sort: they complete the pattern with the configured
    // aliases and the defaults that matching expects.
    FcConfigSubstitute(config.get(), wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());

    FcResult result = FcResultMatch;
    // FcTrue drops each font that adds no character to those before it.
    const Held<FcFontSet, FcFontSetDestroy> fonts(FcFontSort(config.get(), wanted.get(), FcTrue, nullptr, &result));
    if (!fonts) return {};
    std::vector<SystemFonts::Face> faces;
    for (const FcPattern* font : std::span(fonts->fonts, fonts->nfont)) {
        FcChar8* path = nullptr;
        FcCharSet* characters = nullptr;
        int index = 0;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        if (FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch &&
            FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch) {
            // The path and the character set belong to the font set, which is freed on return, so
            // both are copied here.
            faces.push_back({reinterpret_cast<const char*>(path), index, pagesOf(characters), nullptr});
        }
    }
    return faces;
}

bool hasCharacter(const SystemFonts::Face& face, char32_t code) {
    // U+20AC is looked up in the page that begins at 0x2000, as bit 12 of word 5: 0xAC is 172, or
    // 5 * 32 + 12.
    const uint32_t first = code & ~0xFFu;
    const auto page = std::ranges::lower_bound(face.pages, first, {}, &SystemFonts::Page::first);
    return page != face.pages.end() && page->first == first && (page->bits[code >> 5 & 7] >> (code & 31) & 1) != 0;
}

bool isControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

SkPoint pointOf(const FT_Vector* vector) { return {static_cast<float>(vector->x), static_cast<float>(vector->y)}; }

/// Four quadratic curves follow the cubic ones of a glyph closely enough at any size that fits a screen.
void addCubic(SkPath& path, SkPoint first, SkPoint second, SkPoint end) {
    constexpr int kPieces = 4;
    const SkPoint start = path.points().back();
    const Curve early{start, first, second};
    const Curve late{first, second, end};
    SkPoint from = start;
    SkPoint fromSlope = first - start;
    for (int i = 1; i <= kPieces; ++i) {
        const float t = static_cast<float>(i) / kPieces;
        // A cubic is the blend of two quadratic curves; their difference at t is a third of its
        // derivative there.
        const SkPoint slope = late.at(t) - early.at(t);
        const SkPoint to = early.at(t) + slope * t;
        // The control point averages two guesses, each half a piece along the tangent from one
        // end. A tangent is three slopes, hence the 0.75.
        path.quadTo(midpoint(from, to) + (fromSlope - slope) * (0.75f / kPieces), to);
        from = to;
        fromSlope = slope;
    }
}

constexpr FT_Outline_Funcs kPathBuilder = {
    .move_to =
        [](const FT_Vector* to, void* path) {
            static_cast<SkPath*>(path)->moveTo(pointOf(to));
            return 0;
        },
    .line_to =
        [](const FT_Vector* to, void* path) {
            static_cast<SkPath*>(path)->lineTo(pointOf(to));
            return 0;
        },
    .conic_to =
        [](const FT_Vector* control, const FT_Vector* to, void* path) {
            static_cast<SkPath*>(path)->quadTo(pointOf(control), pointOf(to));
            return 0;
        },
    .cubic_to =
        [](const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* path) {
            addCubic(*static_cast<SkPath*>(path), pointOf(first), pointOf(second), pointOf(to));
            return 0;
        },
    .shift = 0,
    .delta = 0,
};

}  // namespace

SystemFonts::SystemFonts() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return;
    library_.reset(library);
    faces_ = listFaces();
    for (auto face = faces_.begin(); !default_ && face != faces_.end(); ++face) default_ = open(*face);
    if (!default_) return;
    const float em = default_->units_per_EM;
    // FreeType measures upward from the baseline, so the signs are turned: with 2048 units per em
    // an ascender of 1900 becomes about -0.93.
    metrics_ = {static_cast<float>(-default_->ascender) / em, static_cast<float>(-default_->descender) / em};
}

FT_Face SystemFonts::open(Face& face) {
    if (face.opened) return face.opened.get();
    FT_Face opened = nullptr;
    if (FT_New_Face(library_.get(), face.path.c_str(), face.index, &opened) == 0) face.opened.reset(opened);
    if (!face.opened || !FT_IS_SCALABLE(opened) || opened->units_per_EM == 0) {
        face.opened.reset();
        // Without pages hasCharacter never picks this face again, so a bad file is tried only
        // once.
        face.pages.clear();
    }
    return face.opened.get();
}

FT_Face SystemFonts::faceFor(char32_t code) {
    for (Face& face : faces_) {
        if (hasCharacter(face, code) && open(face)) return face.opened.get();
    }
    return default_;
}

float SystemFonts::loadGlyph(char32_t code, SkPath& outline) {
    outline.reset();
    const FT_Face face = isControl(code) ? nullptr : faceFor(code);
    if (!face || FT_Load_Char(face, code, FT_LOAD_NO_SCALE) != 0) return 0;
    // A glyph in another format keeps its advance but draws nothing.
    if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline_Decompose(&face->glyph->outline, &kPathBuilder, &outline);
    }
    const float perUnit = 1.0f / static_cast<float>(face->units_per_EM);
    SkMatrix toEms;
    // Font units have y growing upward, the drawing layer downward.
    toEms.setScale(perUnit, -perUnit);
    outline.transform(toEms);
    return static_cast<float>(face->glyph->metrics.horiAdvance) * perUnit;
}
