// The glyphs of the default typeface, shared by all threads. The cache holds well under a megabyte; a glyph that it
// has dropped lives on for whoever still draws it.
#pragma once

#include <memory>

#include "skia/raster/clip_mask.h"
#include "skia/raster/rounding.h"
#include "skia/sk_paint.h"
#include "skia/sk_path.h"

/// Greater text is drawn from outlines.
inline constexpr float kMaxPictureSize = 128;

/// Has either an outline or a picture. The origin is on the baseline.
struct Glyph {
    /// In ems.
    float advance = 0;
    /// In ems.
    SkPath outline;
    SkClipMask picture;
};

inline float textSizeOf(const SkPaint& paint) { return pin(paint.getTextSize(), 0.0f, SkPaint::kMaxTextSize); }

SkPaint::FontMetrics fontMetricsPerEm();

// Neither answers null.
std::shared_ptr<const Glyph> glyphOutline(char32_t code);
/// The size is positive and at most kMaxPictureSize.
std::shared_ptr<const Glyph> glyphPicture(char32_t code, float size, bool antiAlias);
