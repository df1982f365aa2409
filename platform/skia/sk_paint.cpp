/*
 * Scales the per-em metrics and advances by the text size.
 */
#include "skia/sk_paint.h"

#include "skia/text/glyph_cache.h"
#include "skia/text/utf16.h"

SkPaint::FontMetrics SkPaint::getFontMetrics() const {
    const FontMetrics em = fontMetricsPerEm();
    return {em.ascent * textSizeOf(*this), em.descent * textSizeOf(*this)};
}

float SkPaint::measureText(std::u16string_view text) const {
    // takeCharacter shortens the view, which ends the loop; empty text measures 0.
    float width = 0;
    while (!text.empty()) width += glyphOutline(takeCharacter(text))->advance * textSizeOf(*this);
    return width;
}
