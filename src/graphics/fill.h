// Fill styles, and the copies of them that a placed shape keeps.
#pragma once

#include <memory>
#include <vector>

#include "graphics/cxform.h"
#include "graphics/gradient.h"
#include "graphics/image.h"
#include "graphics/matrix.h"
#include "graphics/theme_colors.h"

/// What a bitmap fill paints from. A bitmap character embeds the first node of the chain.
struct BitmapSource {
    /// May be null.
    ImagePtr image;
    /// What has been applied to the pixels of `image`.
    _ddCXform cxform;
    /// The same bitmap under another colour transform.
    std::unique_ptr<BitmapSource> next;
};

enum class FillType { None, Solid, RadialGradient, LinearGradient, ClippedBitmap, TiledBitmap };

/// Half the side of the square in which a gradient is defined.
inline constexpr int32_t kGradientRadiusTwips = 16384;

/// A plain copy shares the gradient; ddFill_copy does not.
struct _ddFill {
    FillType type = FillType::None;

    /// Of a solid fill: the colour in use, and the one that the movie gave, which themes look up.
    uint32_t color = 0;
    uint32_t keyColor = 0;
    /// The scanline rasterizer's memo: `color` under `cachedCXform`.
    uint32_t cachedColor = 0;
    _ddCXform cachedCXform;

    /// Set for exactly the gradient fills.
    std::shared_ptr<ddGradient> gradient;
    /// Of a bitmap fill. It must outlive the shape's last draw.
    const BitmapSource* bitmap = nullptr;
    /// Maps the gradient square or the bitmap into the shape.
    _ddMatrix matrix;
};

_ddFill dd_newSolidFill(uint32_t color);
/// Without a gradient these give a fill that paints nothing.
_ddFill dd_newRadialGradientFill(GradientPtr gradient, const _ddMatrix& matrix);
_ddFill dd_newLinearGradientFill(GradientPtr gradient, const _ddMatrix& matrix);
_ddFill dd_newClippedBitmapFill(const BitmapSource* bitmap, const _ddMatrix& matrix);
_ddFill dd_newTiledBitmapFill(const BitmapSource* bitmap, const _ddMatrix& matrix);

/// A copy with a gradient of its own.
_ddFill ddFill_copy(const _ddFill& fill);
/// Lets go of the gradient early; the fill then paints nothing.
inline void dd_destroyFill(_ddFill* fill) { *fill = {}; }

/// Makes `out`, a copy of `start`, the blend at a 16-bit ratio. Fills of different types leave it as it is.
void ddFill_interpolate(_ddFill* out, const _ddFill* start, const _ddFill* end, uint32_t ratio);

/// Re-colours the fill from the colours that the movie gave, so a later theme does not build on an earlier one.
void ddFill_ThemeChange(_ddFill* fill, const ThemeColors& theme);

struct _ddFillInstance {
    _ddFill fill;
    /// Maps device space into the gradient square or the bitmap.
    _ddMatrix matrix = ddEmptyMatrix;

    /// The scanline rasterizer's current row. All of `coverage` outside [spanStart, spanEnd) is 0.
    std::vector<int32_t> coverage;
    int width = 0;
    int spanStart = 0;
    int spanEnd = -1;
    bool touched = false;
};

_ddFillInstance dd_newFillInstance(const _ddFill* fill);
/// Lets go of the coverage row early.
inline void dd_destroyFillInstance(_ddFillInstance* instance) { *instance = {}; }
/// The coverage row grows by itself when the stage does.
inline void ddFillInstance_SizeChange(_ddFillInstance*) {}
void ddFillInstance_updateMatrix(_ddFillInstance* instance, const _ddMatrix& m);

/// Whether the bitmap exists with `cx` already applied. `*image` is that one, or else the bitmap's own image.
bool ddFill_GetImage(const _ddFillInstance* instance, const ddImage** image, const _ddCXform& cx);
